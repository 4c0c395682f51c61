// The page's window.localStorage as a WebStoragePrefsBackend::Storage (web build only).
//
// The browser may refuse the storage altogether (a private window on some phones, storage
// blocked in the settings: reading localStorage then throws a SecurityError), and refuses a
// setItem over the origin's quota (QuotaExceededError). Both come back as a false return
// with the browser's own message, for the backend to log.

#ifdef __EMSCRIPTEN__

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <emscripten.h>

#include "engine/prefs/WebStoragePrefsBackend.h"

namespace {

// NOTE: clang-format would split JavaScript's === apart; it is kept off these bodies.
// clang-format off
// Returns 1 with the item in *text (malloc'ed UTF-8), 0 when absent, -1 on an error with
// the message in *text.
EM_JS(int, StackRunnerStorageGet, (const char* key, char** text), {
  function give(s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    HEAPU32[text >> 2] = p;
  }
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    give(v);
    return 1;
  } catch (e) {
    give(String(e && e.name ? e.name + ": " + e.message : e));
    return -1;
  }
});

// Returns 1 when written, else -1 with the message in *error (malloc'ed UTF-8).
EM_JS(int, StackRunnerStorageSet, (const char* key, const char* value, char** error), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    var s = String(e && e.name ? e.name + ": " + e.message : e);
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    HEAPU32[error >> 2] = p;
    return -1;
  }
});
// clang-format on

std::string Take(char* text) {
  std::string s = text != nullptr ? text : "";
  std::free(text);
  return s;
}

class BrowserLocalStorage final : public engine::WebStoragePrefsBackend::Storage {
 public:
  bool Get(const std::string& key, std::optional<std::string>& text, std::string& error) override {
    char* out = nullptr;
    const int result = StackRunnerStorageGet(key.c_str(), &out);
    if (result < 0) {
      error = Take(out);
      return false;
    }
    text = result > 0 ? std::optional<std::string>(Take(out)) : std::nullopt;
    return true;
  }

  bool Set(const std::string& key, const std::string& text, std::string& error) override {
    char* out = nullptr;
    if (StackRunnerStorageSet(key.c_str(), text.c_str(), &out) > 0) return true;
    error = Take(out);
    return false;
  }
};

}  // namespace

namespace engine {

std::unique_ptr<WebStoragePrefsBackend::Storage> WebStoragePrefsBackend::LocalStorage() {
  return std::make_unique<BrowserLocalStorage>();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
