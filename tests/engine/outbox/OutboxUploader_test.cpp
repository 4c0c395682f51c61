/*
 * Steps an uploader through its work by hand, with time given as the seconds passed to Update and
 * answers queued on a fake transport, so neither a clock nor a network is involved. A test fills
 * the outbox, calls Update to post a batch, queues an answer and calls Update again, which reads
 * the answer and may post the next batch in the same call. The tests then compare the recorded
 * requests with what is left in the outbox, since events must stay there until the server
 * acknowledges or refuses their batch.
 */
#include "engine/outbox/OutboxUploader.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/outbox/MemoryEventOutbox.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

/// A transport whose answers the test gives, one per request, when it chooses.
class ScriptedTransport final : public HttpTransport {
 public:
  struct Sent {
    std::string url;
    std::string body;
  };
  bool Post(const std::string& url, const std::string& body) override {
    // One request at a time: a second post is refused until Poll has handed over the answer to the
    // first.
    if (busy) return false;
    busy = true;
    posts.push_back({url, body});
    return true;
  }
  std::optional<HttpResponse> Poll() override {
    // An answer queued before any request is held back until there is one to answer.
    if (!busy || answers.empty()) return std::nullopt;
    busy = false;
    HttpResponse r = answers.front();
    answers.pop_front();
    return r;
  }
  bool Busy() const override { return busy; }
  // Beacons are recorded apart from posts; they do not make the transport busy and get no answer.
  bool Beacon(const std::string& url, const std::string& body) override {
    beacons.push_back({url, body});
    return true;
  }

  /// The acknowledgement a collector gives for the last request.
  void Ack() { answers.push_back({200, "{\"ack\":\"" + LastBatchId() + "\"}", ""}); }
  std::string LastBatchId() const {
    const std::string& url = posts.back().url;
    // Takes everything after "batch=", which is six characters long, so the id must be the last
    // thing in the URL. At least one post must have been made.
    return url.substr(url.find("batch=") + 6);
  }

  bool busy = false;
  std::vector<Sent> posts, beacons;
  std::deque<HttpResponse> answers;
};

class OutboxUploaderTest : public ::testing::Test {
 protected:
  OutboxUploaderTest() {
    auto t = std::make_unique<ScriptedTransport>();
    // The uploader takes ownership below, so the plain pointer is fetched first; it is valid for
    // as long as the uploader lives.
    transport = t.get();
    OutboxUploader::Options options;
    options.endpoint = "https://collect.example.com/events";
    options.batchSize = 2;
    options.firstRetrySeconds = 2;
    options.longestRetrySeconds = 10;
    uploader = std::make_unique<OutboxUploader>(outbox, std::move(t), options, 7u);
  }
  void Add(int n) {
    for (int i = 0; i < n; ++i)
      outbox.Append(0, [](int64_t seq) { return "{\"seq\":" + std::to_string(seq) + "}"; });
  }

  // Declared before `uploader` so that it outlives the uploader working on it.
  MemoryEventOutbox outbox;
  ScriptedTransport* transport = nullptr;
  std::unique_ptr<OutboxUploader> uploader;
};

TEST_F(OutboxUploaderTest, SendsBatchesAsArraysAndRemovesOnlyWhatWasAcknowledged) {
  Add(3);
  uploader->Update(0, true);
  ASSERT_EQ(transport->posts.size(), 1u);
  const std::string id = OutboxBatchId(outbox.InstallId(), 1);
  EXPECT_EQ(transport->posts[0].url, "https://collect.example.com/events?batch=" + id);
  EXPECT_EQ(transport->posts[0].body, R"([{"seq":1},{"seq":2}])");
  uploader->Update(0.1, true);  // no answer yet: nothing else goes
  EXPECT_EQ(transport->posts.size(), 1u);

  transport->Ack();
  uploader->Update(0.2, true);  // acknowledged: removed, and the rest goes at once
  EXPECT_EQ(outbox.Count(), 1u);
  ASSERT_EQ(transport->posts.size(), 2u);
  EXPECT_EQ(transport->posts[1].body, R"([{"seq":3}])");
  transport->Ack();
  uploader->Update(0.3, true);
  EXPECT_EQ(outbox.Count(), 0u);
  // This counts batches, not events: three events went in two batches.
  EXPECT_EQ(uploader->Counts().acknowledged, 2);
}

TEST_F(OutboxUploaderTest, FailuresKeepTheEventsAndRetryTheSameBatchAfterGrowingJitteredDelays) {
  LogCapture log;
  Add(2);
  // A status of 200 is not enough to remove events: the body must also name the batch that was
  // sent. The third and fourth answers fail on that alone.
  const HttpResponse failures[] = {
      {0, "", "Could not connect"},
      {503, "{}", ""},
      {200, "{\"ack\":\"another-batch\"}", ""},  // an answer for something else
      {200, "<html>captive portal</html>", ""},
      {404, "", ""},
      {500, "", ""},
  };
  double now = 0;
  uploader->Update(now, true);
  for (int i = 0; i < 6; ++i) {
    transport->answers.push_back(failures[i]);
    uploader->Update(now, true);
    EXPECT_EQ(outbox.Count(), 2u) << i;
    // The delay doubles from 2 s up to 10 s and is drawn between half of that and all of it.
    const double ceiling = std::min(10.0, 2.0 * (1 << i));
    // The ceilings are 2, 4, 8, 10, 10 and 10 s, so the first wait lies between 1 and 2 s and the
    // last three between 5 and 10 s.
    const double wait = uploader->NextAttemptAt() - now;
    EXPECT_GE(wait, ceiling / 2) << i;
    EXPECT_LE(wait, ceiling) << i;
    // Just before the time is up nothing may be sent; at the full wait the same URL and body must
    // go out again.
    uploader->Update(now + wait * 0.99, true);
    EXPECT_EQ(transport->posts.size(), static_cast<size_t>(i + 1)) << "retried too early";
    now += wait;
    uploader->Update(now, true);
    ASSERT_EQ(transport->posts.size(), static_cast<size_t>(i + 2));
    EXPECT_EQ(transport->posts.back().url, transport->posts.front().url);
    EXPECT_EQ(transport->posts.back().body, transport->posts.front().body);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "upload failed (Could not connect)"), 1);
  transport->Ack();
  uploader->Update(now, true);
  EXPECT_EQ(outbox.Count(), 0u);
  EXPECT_EQ(uploader->FailuresInARow(), 0);
  EXPECT_EQ(log.Count(LogLevel::Info, "uploads work again after 6 failed attempts"), 1);
}

TEST_F(OutboxUploaderTest, ABatchTheServerRefusesIsDroppedSoTheRestCanGo) {
  LogCapture log;
  Add(3);
  uploader->Update(0, true);
  // Unlike the 404 and the 5xx answers, which are retried, a 400 gives the batch up: events 1 and
  // 2 leave the outbox, and event 3 goes out in the same Update.
  transport->answers.push_back({400, "{\"error\":\"$[0].seq: minimum 1\"}", ""});
  uploader->Update(0.1, true);
  EXPECT_EQ(log.Count(LogLevel::Error, "the server refused batch"), 1);
  EXPECT_EQ(outbox.Count(), 1u);
  ASSERT_EQ(transport->posts.size(), 2u);
  EXPECT_EQ(transport->posts[1].body, R"([{"seq":3}])");
}

TEST_F(OutboxUploaderTest, NothingGoesWhileOfflineAndTheQueueGoesAtOnceWhenBackOnline) {
  Add(1);
  uploader->Update(0, true);
  transport->answers.push_back({0, "", "Could not resolve host"});
  uploader->Update(1, false);  // the answer of the request that was running is still read
  EXPECT_GT(uploader->NextAttemptAt(), 1);
  Add(2);
  // Runs from 1 to 91 s, far beyond the longest delay of 10 s, so being offline is what holds the
  // request back, not the retry time.
  for (double t = 1; t < 100; t += 10) uploader->Update(t, false);
  uploader->Flush(false);
  EXPECT_EQ(transport->posts.size(), 1u);
  EXPECT_TRUE(transport->beacons.empty());
  uploader->Update(100.5, true);  // back: no waiting out the old delay
  ASSERT_EQ(transport->posts.size(), 2u);
  // Events 2 and 3 were added meanwhile and a batch may hold two, yet the batch keeps the single
  // event it was first sent with.
  EXPECT_EQ(transport->posts[1].body, R"([{"seq":1}])");  // the same batch again
}

TEST_F(OutboxUploaderTest, FlushBeaconsTheNextBatchAndKeepsItUntilAcknowledged) {
  Add(1);
  uploader->Flush(true);
  ASSERT_EQ(transport->beacons.size(), 1u);
  EXPECT_EQ(transport->beacons[0].body, R"([{"seq":1}])");
  // A beacon brings no acknowledgement back, so having sent one is no reason to remove the event.
  EXPECT_EQ(outbox.Count(), 1u);
  uploader->Update(0, true);  // the next visit sends the same batch, for its acknowledgement
  ASSERT_EQ(transport->posts.size(), 1u);
  // Equal URLs mean equal batch ids, so the post repeats the beacon's batch and does not start a
  // new one.
  EXPECT_EQ(transport->posts[0].url, transport->beacons[0].url);
}

}  // namespace
}  // namespace engine
