#pragma once
/// OutboxUploader: sends an outbox's events to a collecting server, batch by batch, and
/// removes a batch's events only once the server acknowledged that batch.
///
/// A batch is POSTed as a JSON array of its events' texts to the endpoint with its id added
/// as the query parameter `batch`. The server acknowledges with a 2xx answer whose JSON body
/// is an object with "ack" equal to the batch id. Anything else is a failure, retried after a
/// delay that doubles with each failure in a row (from firstRetrySeconds up to
/// longestRetrySeconds), each drawn at random between half of it and all of it so that many
/// devices do not retry in step. A 400, 413 or 422 answer is the server refusing the batch for
/// good: its events are dropped (logged) so that they do not block the ones after them.
/// While offline nothing is sent; when the network is back the next batch goes at once.
///
/// Update is called once per frame and never waits on the network; the transport runs the
/// request elsewhere.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/net/HttpTransport.h"
#include "engine/outbox/EventOutbox.h"

namespace engine {

class OutboxUploader {
 public:
  struct Options {
    std::string endpoint;  ///< checked with IsAcceptableEndpoint by the caller
    std::size_t batchSize = 100;
    double firstRetrySeconds = 2.0;
    double longestRetrySeconds = 300.0;
  };

  /// What happened so far (tests, tools).
  struct Tally {
    int requests = 0;
    int acknowledged = 0;
    int failures = 0;
    int refused = 0;  ///< batches the server refused for good
    int beacons = 0;
  };

  OutboxUploader(EventOutbox& outbox, std::unique_ptr<HttpTransport> transport, Options options,
                 uint32_t seed = std::random_device{}());

  /// Picks up the answer of a running request, then sends the next batch when it is time and
  /// `online`. `nowSeconds` is steady time (any origin, never going back).
  void Update(double nowSeconds, bool online);
  /// The app may stop right now (the page is being hidden): hands the next batch to the
  /// transport's beacon, even while a request runs. Its events stay until a later request is
  /// acknowledged; the server drops the second copy by its batch id.
  void Flush(bool online);

  /// The URL a batch is posted to.
  std::string BatchUrl(const std::string& batchId) const;
  /// The request body of a batch: a JSON array of its events.
  static std::string BatchBody(const OutboxBatch& batch);

  const Tally& Counts() const { return tally_; }
  /// Failures in a row since the last acknowledged batch.
  int FailuresInARow() const { return failuresInARow_; }
  /// Steady time before which no new request starts.
  double NextAttemptAt() const { return nextAttemptAt_; }

 private:
  void Answered(const HttpResponse& response);
  void Failed(const std::string& why);

  EventOutbox& outbox_;
  std::unique_ptr<HttpTransport> transport_;
  Options options_;
  std::mt19937 random_;
  std::string inFlight_;  ///< the batch id of the running request
  double now_ = 0;
  double nextAttemptAt_ = 0;
  bool wasOnline_ = true;
  int failuresInARow_ = 0;
  Tally tally_;
};

}  // namespace engine
