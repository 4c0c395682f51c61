// FetchHttpTransport (web build only): see the header.
//
// The page keeps each running request in window.stackrunnerFetches under its number: the
// fetch's promise fills in the status and the body (or the error) when it settles, and Poll
// takes them out. Nothing is called back into the module, so a request that settles after
// the transport is gone does no harm.

#ifdef __EMSCRIPTEN__

#include "engine/net/FetchHttpTransport.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// NOTE: clang-format would split JavaScript's === apart; it is kept off these bodies.
// clang-format off
EM_JS(int, StackRunnerFetchStart, (const char* url, const char* body, int timeoutMs), {
  var all = window.stackrunnerFetches = window.stackrunnerFetches || {next: 1};
  var id = all.next++;
  var entry = all[id] = {done: false, status: 0, body: "", error: ""};
  var abort = typeof AbortController === 'function' ? new AbortController() : null;
  var timer = abort ? setTimeout(function () { abort.abort(); }, timeoutMs) : 0;
  fetch(UTF8ToString(url), {method: 'POST', body: UTF8ToString(body), credentials: 'omit',
                            headers: {'Content-Type': 'text/plain'}, cache: 'no-store',
                            signal: abort ? abort.signal : undefined})
      .then(function (r) {
        entry.status = r.status;
        return r.text();
      })
      .then(function (text) { entry.body = text; },
            function (e) {
              entry.status = 0;
              entry.error = String(e && e.message ? e.message : e) || 'the request failed';
            })
      .then(function () {
        clearTimeout(timer);
        entry.done = true;
      });
  return id;
});

// 1 when request `id` settled (its status in *status, a malloc'ed text in *text: the body, or
// the error when the status is 0), else 0.
EM_JS(int, StackRunnerFetchTake, (int id, int* status, char** text), {
  var all = window.stackrunnerFetches;
  var entry = all && all[id];
  if (!entry || !entry.done) return 0;
  delete all[id];
  var s = entry.status ? entry.body : entry.error;
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  HEAP32[status >> 2] = entry.status;
  HEAPU32[text >> 2] = p;
  return 1;
});

EM_JS(void, StackRunnerFetchForget, (int id), {
  var all = window.stackrunnerFetches;
  if (all) delete all[id];
});

EM_JS(int, StackRunnerBeacon, (const char* url, const char* body), {
  try {
    if (!navigator.sendBeacon) return 0;
    var blob = new Blob([UTF8ToString(body)], {type: 'text/plain'});
    return navigator.sendBeacon(UTF8ToString(url), blob) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

namespace engine {

FetchHttpTransport::~FetchHttpTransport() {
  if (request_ != 0) StackRunnerFetchForget(request_);
}

bool FetchHttpTransport::Post(const std::string& url, const std::string& body) {
  if (request_ != 0) return false;
  request_ = StackRunnerFetchStart(url.c_str(), body.c_str(), timeoutSeconds_ * 1000);
  return true;
}

std::optional<HttpResponse> FetchHttpTransport::Poll() {
  if (request_ == 0) return std::nullopt;
  int status = 0;
  char* text = nullptr;
  if (!StackRunnerFetchTake(request_, &status, &text)) return std::nullopt;
  request_ = 0;
  HttpResponse response;
  response.status = status;
  (status != 0 ? response.body : response.error) = text != nullptr ? text : "";
  std::free(text);
  return response;
}

bool FetchHttpTransport::Beacon(const std::string& url, const std::string& body) {
  return StackRunnerBeacon(url.c_str(), body.c_str()) != 0;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
