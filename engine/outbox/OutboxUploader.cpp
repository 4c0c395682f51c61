/*
 * Moves the outbox's batches through the transport, one step per Update call. Each call first
 * takes in a finished answer, then posts the next batch if the app is online, the transport is
 * free and nextAttemptAt_ has come. Answered removes a batch that was acknowledged or refused for
 * good; other answers go to Failed, which leaves the batch in place and sets a later attempt. Both
 * count from now_, so Update sets it before polling.
 */
#include "engine/outbox/OutboxUploader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

bool AcknowledgesBatch(const HttpResponse& response, const std::string& batchId) {
  if (response.status < 200 || response.status > 299) return false;
  // Parsing without exceptions turns broken text into a non-object, so an error page sent with
  // status 200 does not count as an ack.
  const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
  return answer.is_object() && answer.contains("ack") && answer["ack"] == batchId;
}

// A batch refused with one of these is dropped, as resending the same content would hold up the
// events behind it; other failures are retried.
bool RefusesForGood(int status) {
  return status == 400 || status == 413 || status == 422;
}

std::string Describe(const HttpResponse& response) {
  if (response.status == 0) return response.error.empty() ? "no answer" : response.error;
  std::string text = "HTTP " + std::to_string(response.status);
  if (response.status >= 200 && response.status <= 299) text += " without the batch's ack";
  return text;
}

}  // namespace

OutboxUploader::OutboxUploader(EventOutbox& outbox, std::unique_ptr<HttpTransport> transport,
                               Options options, uint32_t seed)
    : outbox_(outbox),
      transport_(std::move(transport)),
      options_(std::move(options)),
      random_(seed) {}

std::string OutboxUploader::BatchUrl(const std::string& batchId) const {
  // An endpoint that already has a query gets the batch id as one more parameter.
  const char separator = options_.endpoint.find('?') == std::string::npos ? '?' : '&';
  return options_.endpoint + separator + "batch=" + batchId;
}

std::string OutboxUploader::BatchBody(const OutboxBatch& batch) {
  std::string body = "[";
  for (std::size_t i = 0; i < batch.events.size(); ++i) {
    if (i > 0) body += ',';
    body += batch.events[i].json;
  }
  body += ']';
  return body;
}

void OutboxUploader::Update(double nowSeconds, bool online) {
  now_ = nowSeconds;
  if (std::optional<HttpResponse> response = transport_->Poll()) Answered(*response);
  if (online && !wasOnline_) nextAttemptAt_ = now_;  // back online: no reason to wait
  wasOnline_ = online;
  if (!online || transport_->Busy() || now_ < nextAttemptAt_) return;
  std::optional<OutboxBatch> batch = outbox_.NextBatch(options_.batchSize);
  if (!batch) return;
  if (!transport_->Post(BatchUrl(batch->id), BatchBody(*batch))) return;
  inFlight_ = batch->id;
  ++tally_.requests;
}

void OutboxUploader::Flush(bool online) {
  // Even while a request runs: the page's own requests may die with it, and the server
  // drops a second copy by the batch id.
  if (!online) return;
  // A beacon brings no answer, so its events stay in the outbox until a normal post is
  // acknowledged.
  std::optional<OutboxBatch> batch = outbox_.NextBatch(options_.batchSize);
  if (batch && transport_->Beacon(BatchUrl(batch->id), BatchBody(*batch))) ++tally_.beacons;
}

void OutboxUploader::Answered(const HttpResponse& response) {
  const std::string batchId = std::exchange(inFlight_, std::string());
  if (AcknowledgesBatch(response, batchId)) {
    if (!outbox_.Acknowledge(batchId))
      return Failed("the acknowledged events could not be removed");
    ++tally_.acknowledged;
    if (failuresInARow_ > 0)
      Log::Info("analytics: uploads work again after " + std::to_string(failuresInARow_) +
                " failed attempts");
    failuresInARow_ = 0;
    // Due at once, so the Update that read this answer can already post the next batch.
    nextAttemptAt_ = now_;
    return;
  }
  if (RefusesForGood(response.status)) {
    ++tally_.refused;
    Log::Error("analytics: [" + options_.endpoint + "] the server refused batch " + batchId +
               " (HTTP " + std::to_string(response.status) + "), its events are dropped");
    outbox_.Acknowledge(batchId);
    nextAttemptAt_ = now_;
    return;
  }
  Failed(Describe(response));
}

void OutboxUploader::Failed(const std::string& why) {
  ++tally_.failures;
  ++failuresInARow_;
  // Doubles per failure: with a first retry of 10 s and a longest of 300 s, the third failure in a
  // row gives min(300, 10 * 4) = 40. The exponent stops at 30, which bounds the factor in a long
  // streak.
  const double ceiling =
      std::min(options_.longestRetrySeconds,
               options_.firstRetrySeconds * std::ldexp(1.0, std::min(failuresInARow_ - 1, 30)));
  // Picks a random point in the upper half of the ceiling, 20 to 40 s in that example, so that
  // many clients do not retry in step.
  const double delay = ceiling * (0.5 + 0.5 * std::generate_canonical<double, 32>(random_));
  nextAttemptAt_ = now_ + delay;
  // The first failure of a streak is worth a line; the rest would flood the log.
  if (failuresInARow_ == 1)
    Log::Warning("analytics: [" + options_.endpoint + "] upload failed (" + why +
                 "), the events stay in the outbox; retrying with growing delays");
}

}  // namespace engine
