/*
 * Runs HTTP posts one at a time on a worker thread that lives as long as the object. Post fills
 * request_ and wakes the worker, Run takes it and calls Perform, and the result waits in done_
 * until Poll collects it. busy_ spans that whole trip, so neither slot is overwritten. mutex_
 * guards the slots and both flags, but is not held across the transfer.
 */
#include "engine/net/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

std::once_flag gCurlGlobal;

size_t AppendBody(char* data, size_t size, size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  // A collector's answer is a short JSON object; a huge one is cut off, not kept.
  constexpr size_t kMaxAnswerBytes = 64 * 1024;
  const size_t bytes = size * count;
  if (body->size() < kMaxAnswerBytes) body->append(data, std::min(bytes, kMaxAnswerBytes));
  // Claims every byte even when some were dropped, since libcurl takes a smaller count for a write
  // error and fails the transfer.
  return bytes;
}

}  // namespace

CurlHttpTransport::CurlHttpTransport(long timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {
  std::call_once(gCurlGlobal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  thread_ = std::thread([this] { Run(); });
}

CurlHttpTransport::~CurlHttpTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for Perform, which the progress callback cuts short once stopping_ is set; a request
  // still queued is dropped unsent.
  thread_.join();
}

bool CurlHttpTransport::Post(const std::string& url, const std::string& body) {
  {
    std::lock_guard lock(mutex_);
    if (busy_) return false;
    busy_ = true;
    request_ = Request{url, body};
  }
  wake_.notify_all();
  return true;
}

std::optional<HttpResponse> CurlHttpTransport::Poll() {
  std::lock_guard lock(mutex_);
  if (!done_) return std::nullopt;
  std::optional<HttpResponse> out = std::move(done_);
  // A moved-from optional still holds a value, so without the reset the next Poll would hand out a
  // second answer.
  done_.reset();
  busy_ = false;
  return out;
}

bool CurlHttpTransport::Busy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

void CurlHttpTransport::Run() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || request_.has_value(); });
      if (stopping_) return;
      request = std::move(*request_);
      request_.reset();
    }
    // Runs without the lock: the progress callback locks mutex_ on this same thread and would
    // deadlock, and Post, Poll and Busy would stall their caller.
    HttpResponse response = Perform(request);
    std::lock_guard lock(mutex_);
    done_ = std::move(response);
  }
}

HttpResponse CurlHttpTransport::Perform(const Request& request) {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = "libcurl could not start a request";
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = "";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(timeoutSeconds_, 10L));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds_);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps only this pointer, so the request must outlive curl_easy_perform; the explicit
  // size below lets a body contain zero bytes.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  // Stop a running request when the transport is destroyed (the game is closing).
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  // The unary plus turns the lambda into a plain function pointer, which a variadic C call needs;
  // a non-zero result aborts the transfer.
  curl_easy_setopt(
      curl, CURLOPT_XFERINFOFUNCTION,
      +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        auto* transport = static_cast<CurlHttpTransport*>(self);
        std::lock_guard lock(transport->mutex_);
        return transport->stopping_ ? 1 : 0;
      });
  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
  } else {
    response.error = *errorText != '\0' ? errorText : curl_easy_strerror(rc);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace engine
