#pragma once
/// HttpTransport: posts a request body to a URL without making the caller wait; the answer is
/// picked up later with Poll. One request at a time. CurlHttpTransport (desktop: libcurl on a
/// thread of its own) and FetchHttpTransport (web: the browser's fetch) are the real ones;
/// tests script their own.

#include <optional>
#include <string>

namespace engine {

/// What came back for a request.
struct HttpResponse {
  int status = 0;     ///< the HTTP status; 0 when no answer came (see `error`)
  std::string body;   ///< the answer's body
  std::string error;  ///< why no answer came (no connection, timed out...)
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  /// Starts posting `body` (JSON) to `url`. False, and nothing started, while a request runs.
  virtual bool Post(const std::string& url, const std::string& body) = 0;
  /// The finished request's answer, once; nullopt while it runs or when none was started.
  virtual std::optional<HttpResponse> Poll() = 0;
  /// True from Post until its answer was picked up.
  virtual bool Busy() const = 0;
  /// Hands `body` to the platform to send even if the app stops right after (the browser's
  /// beacon), with no answer to read. False when it could not, or the platform has no such
  /// thing (the default).
  virtual bool Beacon(const std::string& url, const std::string& body) {
    (void)url, (void)body;
    return false;
  }
};

/// Whether `url` may receive the game's analytics: https://, or http:// to this machine only
/// (localhost, 127.0.0.0/8, [::1]), with a host, no user name or password and no fragment.
/// When not, `why` says what is wrong.
bool IsAcceptableEndpoint(const std::string& url, std::string& why);

}  // namespace engine
