#pragma once
/// CurlHttpTransport: HttpTransport over libcurl (desktop), on a thread of its own so that no
/// frame waits on the network. Only http and https are spoken, redirects are not followed,
/// certificates are checked, and a request gives up after its time limit. Destroying it
/// stops a request that is still running.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/HttpTransport.h"

namespace engine {

class CurlHttpTransport final : public HttpTransport {
 public:
  /// `timeoutSeconds`: the longest a request may take, connecting included.
  explicit CurlHttpTransport(long timeoutSeconds = 30);
  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  bool Post(const std::string& url, const std::string& body) override;
  std::optional<HttpResponse> Poll() override;
  bool Busy() const override;

 private:
  struct Request {
    std::string url;
    std::string body;
  };

  void Run();
  HttpResponse Perform(const Request& request);

  const long timeoutSeconds_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> request_;    ///< waiting for the thread
  std::optional<HttpResponse> done_;  ///< waiting for Poll
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
