#pragma once
/// FetchHttpTransport: HttpTransport over the browser's fetch (web build only). The request
/// runs in the browser while the game goes on; Poll picks up its answer. The body goes as
/// text/plain, which a collector on another origin takes without a preflight request, and
/// without cookies. Beacon hands the body to navigator.sendBeacon, which the browser delivers
/// even after the page is gone.

#include <optional>
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

class FetchHttpTransport final : public HttpTransport {
 public:
  /// `timeoutSeconds`: the longest a request may take before it is abandoned.
  explicit FetchHttpTransport(int timeoutSeconds = 30) : timeoutSeconds_(timeoutSeconds) {}
  ~FetchHttpTransport() override;

  bool Post(const std::string& url, const std::string& body) override;
  std::optional<HttpResponse> Poll() override;
  bool Busy() const override { return request_ != 0; }
  bool Beacon(const std::string& url, const std::string& body) override;

 private:
  int timeoutSeconds_;
  int request_ = 0;  ///< the running request's number in the page; 0: none
};

}  // namespace engine
