/*
 * Checks the sink that turns analytics events into stamped JSON and keeps them in an outbox.
 * Events sent before the service switch is set are held; switching on writes them in order, and
 * switching off discards them. The tests use an in-memory outbox and read back what was kept. The
 * sink owns that outbox, so each test takes a reference before handing it over and uses it only
 * while the sink lives.
 */
#include "game/services/AnalyticsOutboxSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/outbox/MemoryEventOutbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"

namespace stackrunner {
namespace {

using nlohmann::json;

// Build and platform are fixed so that the wire form can be compared as literal text. Collection
// keeps its default, which is on.
AnalyticsOutboxSink::Options TestOptions() {
  AnalyticsOutboxSink::Options o;
  o.build = "1.2.3";
  o.platform = "headless";
  return o;
}

// Parsing loses the field order, since nlohmann's json sorts object keys; a test that cares about
// order has to compare the raw text. Malformed JSON throws and fails the test.
std::vector<json> Kept(engine::EventOutbox& outbox) {
  std::vector<json> out;
  for (const engine::OutboxEvent& e : outbox.Events()) out.push_back(json::parse(e.json));
  return out;
}

const AnalyticsEvent kFail{
    kPrimaryService, "level_fail", {{"level_fail_ingame", 4.0}}, std::nullopt};
const AnalyticsEvent kFeedback{
    kSocialService, "UserFeedBack", {{"Content", std::string("ok")}}, std::nullopt};

TEST(AnalyticsOutboxSink, EventsAreStampedWithTimeIdentityAndOrderAndKeepTheirNamesAndValues) {
  auto owned = std::make_unique<engine::MemoryEventOutbox>();
  engine::EventOutbox& outbox = *owned;
  AnalyticsOutboxSink sink(std::move(owned), TestOptions(), nullptr);
  // Taken before the first Send, so it is a lower bound for each event's timeMs.
  const int64_t before = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  sink.Send({kPrimaryService, "app_open", {}, std::nullopt});  // before the switch: held
  EXPECT_EQ(outbox.Count(), 0u);
  // Releases the held app_open first, so it gets seq 1 and level_fail gets seq 2.
  sink.SetCollectionEnabled(true);
  sink.Send(kFail);
  sink.Send(kFeedback);
  sink.Send({kSocialService, "PlayLevel3", {}, 1.0});

  const std::vector<json> kept = Kept(outbox);
  ASSERT_EQ(kept.size(), 4u);
  // The wire form, field order included.
  EXPECT_EQ(outbox.Events()[1].json,
            R"({"seq":2,"timeMs":)" + kept[1]["timeMs"].dump() + R"(,"installId":")" +
                outbox.InstallId() + R"(","sessionId":")" + sink.SessionId() +
                R"(","build":"1.2.3","platform":"headless","service":"primary",)"
                R"("event":"level_fail","params":{"level_fail_ingame":4.0}})");
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i]["seq"], i + 1);
    EXPECT_GE(kept[i]["timeMs"].get<int64_t>(), before);
    EXPECT_EQ(kept[i]["installId"], outbox.InstallId());
    EXPECT_EQ(kept[i]["sessionId"], sink.SessionId());
  }
  EXPECT_EQ(kept[0]["event"], "app_open");
  EXPECT_EQ(kept[2]["params"], (json{{"Content", "ok"}}));
  EXPECT_EQ(kept[3]["valueToSum"], 1.0);
  EXPECT_FALSE(kept[2].contains("valueToSum"));
  EXPECT_EQ(sink.SessionId().size(), 32u);
  EXPECT_NE(sink.SessionId(), outbox.InstallId());
}

TEST(AnalyticsOutboxSink, TheSwitchOffKeepsNothingAndEmptiesTheOutbox) {
  struct Case {
    const char* name;
    bool setting;  // analytics.collection
    bool serviceSwitch;
  };
  // Either switch being off is enough, even with the other one on.
  for (const Case c : {Case{"service off", true, false}, Case{"setting off", false, true}}) {
    auto owned = std::make_unique<engine::MemoryEventOutbox>();
    engine::EventOutbox& outbox = *owned;
    // Put in before the sink takes ownership, to show that events already stored are removed too,
    // not just new ones refused.
    owned->Append(0, [](int64_t) { return "{}"; });  // from an earlier launch
    AnalyticsOutboxSink::Options options = TestOptions();
    options.collection = c.setting;
    AnalyticsOutboxSink sink(std::move(owned), options, nullptr);
    sink.Send(kFail);
    sink.SetCollectionEnabled(c.serviceSwitch);
    sink.Send(kFeedback);
    // Neither call may write the event sent before the switch, which was held until then.
    sink.Update();
    sink.Flush();
    EXPECT_EQ(outbox.Count(), 0u) << c.name;
  }
}

TEST(AnalyticsOutboxSink, SettingsChooseTheLimitsAndOnlyASafeEndpoint) {
  // Settings are shared by the whole process and there is no fixture here, so the test clears them
  // at both ends.
  engine::Settings::Clear();
  EXPECT_EQ(AnalyticsOutboxSink::OptionsFromSettings("web").endpoint, "");  // none by default
  EXPECT_TRUE(AnalyticsOutboxSink::OptionsFromSettings("web").collection);
  engine::Settings::Set("analytics.maxEvents", 50);
  engine::Settings::Set("analytics.maxAgeDays", 2);
  engine::Settings::Set("analytics.batchSize", 7);
  engine::Settings::Set("analytics.endpoint", "https://collect.example.com/events");
  AnalyticsOutboxSink::Options o = AnalyticsOutboxSink::OptionsFromSettings("web");
  EXPECT_EQ(o.platform, "web");
  EXPECT_EQ(o.build, AnalyticsOutboxSink::BuildVersion());
  EXPECT_EQ(o.limits.maxEvents, 50u);
  // Days become milliseconds: 2 days are 172,800,000 ms.
  EXPECT_EQ(o.limits.maxAgeMs, 2 * 24 * 3600 * 1000);
  EXPECT_EQ(o.upload.batchSize, 7u);
  EXPECT_EQ(o.endpoint, "https://collect.example.com/events");

  engine::LogCapture log;
  // The same address over plain http is refused: the endpoint stays empty and one error names the
  // setting.
  engine::Settings::Set("analytics.endpoint", "http://collect.example.com/events");
  EXPECT_EQ(AnalyticsOutboxSink::OptionsFromSettings("web").endpoint, "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "analytics.endpoint"), 1);
  engine::Settings::Clear();
}

TEST(AnalyticsOutboxSink, AFullOutboxDropsItsOldestWithALogLine) {
  engine::LogCapture log;
  auto owned = std::make_unique<engine::MemoryEventOutbox>();
  engine::EventOutbox& outbox = *owned;
  AnalyticsOutboxSink::Options options = TestOptions();
  options.limits.maxEvents = 3;
  AnalyticsOutboxSink sink(std::move(owned), options, nullptr);
  sink.SetCollectionEnabled(true);
  // With room for 3, the fourth event pushes out seq 1 and the fifth pushes out seq 2, one warning
  // each. Numbers are not reused, so 3, 4 and 5 remain.
  for (int i = 0; i < 5; ++i) sink.Send(kFail);
  std::vector<int64_t> seqs;
  for (const engine::OutboxEvent& e : outbox.Events()) seqs.push_back(e.seq);
  EXPECT_EQ(seqs, (std::vector<int64_t>{3, 4, 5}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the outbox is full (3 events)"), 2);
}

}  // namespace
}  // namespace stackrunner
