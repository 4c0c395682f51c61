// Delivery of the game's analytics to the reference collector, end to end: the shipped game
// played by the bot (PlayingSession: SQLite outbox, libcurl uploads), the collector as a
// child process. What reached the collector is compared with what the game sent.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/outbox/SqliteEventOutbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/analytics/Collector.h"
#include "tests/analytics/PlayingSession.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

extern char** environ;

namespace analytics_test {
namespace {

using nlohmann::json;

/// The event as the collector has it, in the form the game handed it over.
json AsSent(const stackrunner::AnalyticsEvent& e) {
  json params = json::object();
  for (const stackrunner::AnalyticsParameter& p : e.parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  return {{"service", e.service}, {"event", e.name}, {"params", params}};
}

json AsSent(const json& collected) {
  return {{"service", collected["service"]},
          {"event", collected["event"]},
          {"params", collected["params"]}};
}

/// The collector holds every event the game sent, once, in order, with no gap.
void ExpectDeliveredExactlyOnce(Collector& collector, const PlayingSession& session) {
  // Every batch fitted the schema (the collector refuses one that does not, and says why).
  EXPECT_EQ(collector.Stats()["refused"], 0);
  const std::vector<json> collected = collector.Events();
  const auto& sent = session.Sent().Events();
  ASSERT_EQ(Seqs(collected), OneTo(static_cast<int64_t>(sent.size())));
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(AsSent(collected[i]), AsSent(sent[i])) << i;
}

class DeliveryTest : public ::testing::Test {
 protected:
  // The game's info lines (every video, every run) would bury a failure's message.
  void SetUp() override {
    engine::Platform::ResetForTests();
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  }
  void TearDown() override {
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    engine::Platform::ResetForTests();
  }

  prefs_test::TestFolder folder;
  Collector collector{folder.path()};
};

TEST_F(DeliveryTest, EventsOfSeveralLevelsArriveInOrderWithNoGap) {
  PlayingSession session(folder.path() / "data", {collector.Url()});
  ASSERT_TRUE(session.Play(3, 12)) << session.Bot().Problem();
  ASSERT_TRUE(session.Drain());
  ExpectDeliveredExactlyOnce(collector, session);
  const std::vector<json> collected = collector.Events();
  int passes = 0;
  for (const json& e : collected) {
    passes += e["event"] == "level_pass";
    EXPECT_EQ(e["installId"], collected[0]["installId"]);
    EXPECT_EQ(e["sessionId"], session.Sink().SessionId());
    EXPECT_EQ(e["platform"], "headless");
    EXPECT_EQ(e["build"], stackrunner::AnalyticsOutboxSink::BuildVersion());
    EXPECT_GE(e["timeMs"], collected[0]["timeMs"]);
  }
  EXPECT_EQ(collected[0]["event"], "app_open");
  EXPECT_EQ(passes, session.Bot().Tally().wins);
}

TEST_F(DeliveryTest,
       ACollectorThatFailsThenLosesAcknowledgementsThenRecoversLosesAndDuplicatesNothing) {
  collector.SetMode("fail");
  PlayingSession session(folder.path() / "data", {collector.Url()});
  ASSERT_TRUE(session.Play(1, 6)) << session.Bot().Problem();
  ASSERT_TRUE(
      WaitUntil([&] { return collector.Stats()["failed"] >= 3; }, [&] { session.Frame(); }));
  EXPECT_TRUE(collector.Events().empty());
  collector.SetMode("drop-ack");  // kept, but the game never hears so and sends it again
  ASSERT_TRUE(
      WaitUntil([&] { return collector.Stats()["duplicates"] >= 2; }, [&] { session.Frame(); }));
  collector.SetMode("ok");
  ASSERT_TRUE(session.Drain());
  ExpectDeliveredExactlyOnce(collector, session);
}

TEST_F(DeliveryTest, OfflineTheEventsWaitAndTheyGoWhenTheNetworkIsBack) {
  PlayingSession::Options offline{collector.Url()};
  offline.network = false;
  PlayingSession session(folder.path() / "data", offline);
  ASSERT_TRUE(session.Play(1, 6)) << session.Bot().Problem();
  for (int i = 0; i < 50; ++i) session.Frame();
  // Without a network nothing was even tried; the app-open event (sent whatever the network)
  // waits in the outbox, and the level events were dropped by the game's own rule.
  EXPECT_EQ(collector.Stats()["requests"], 0);
  EXPECT_GE(session.Sink().Outbox().Count(), 1u);
  engine::Platform::SetNetworkReachable(true);
  ASSERT_TRUE(session.Play(2, 12)) << session.Bot().Problem();
  ASSERT_TRUE(session.Drain());
  ExpectDeliveredExactlyOnce(collector, session);
  EXPECT_EQ(collector.Events()[0]["event"], "app_open");
}

TEST_F(DeliveryTest, WithTheCollectionSwitchOffNothingIsSentOrKept) {
  PlayingSession session(folder.path() / "data", {collector.Url(), /*collection=*/false});
  ASSERT_TRUE(session.Play(1, 6)) << session.Bot().Problem();
  for (int i = 0; i < 50; ++i) session.Frame();
  EXPECT_FALSE(session.Sent().Events().empty());  // the game did send its events
  EXPECT_EQ(collector.Stats()["requests"], 0);
  EXPECT_EQ(engine::SqliteEventOutbox(folder.path() / "data").Count(), 0u);
}

/// Starts the analytics player; its stdout goes to `log`.
pid_t StartPlayer(const std::filesystem::path& data, const std::string& endpoint, int wins,
                  const std::filesystem::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  std::vector<std::string> args = {STACKRUNNER_TOOL_analytics_player, data.string(), endpoint,
                                   std::to_string(wins)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST_F(DeliveryTest, AKillDuringAnUploadAndARestartDeliverEverythingExactlyOnce) {
  const std::filesystem::path data = folder.path() / "data";
  const std::filesystem::path log = folder.path() / "player.log";
  collector.SetMode("drop-ack");
  pid_t player = StartPlayer(data, collector.Url(), 2, log);
  ASSERT_GT(player, 0);
  // Two levels won, and a batch kept without its acknowledgement reaching the game, so sent
  // again...
  ASSERT_TRUE(WaitUntil([&] {
    return prefs_test::ReadBytes(log).find(" won\n") != std::string::npos &&
           collector.Stats()["duplicates"] >= 1;
  })) << prefs_test::ReadBytes(log);
  // ...then one held unanswered: the game is killed while that upload runs.
  collector.SetMode("stall");
  const int before = collector.Stats()["requests"];
  ASSERT_TRUE(WaitUntil([&] { return collector.Stats()["requests"] > before; }))
      << prefs_test::ReadBytes(log);
  kill(player, SIGKILL);
  waitpid(player, nullptr, 0);

  collector.SetMode("ok");
  player = StartPlayer(data, collector.Url(), 0, log);
  int status = -1;
  waitpid(player, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << prefs_test::ReadBytes(log);

  // Exactly once and no gap: the collector has 1..n, and n + 1 is the next number the install
  // would give.
  engine::SqlitePrefsBackend saves(data);
  engine::SqliteEventOutbox outbox(data);
  const std::optional<int64_t> next = outbox.Append(0, [](int64_t) { return "{}"; });
  ASSERT_TRUE(next);
  const std::vector<json> collected = collector.Events();
  EXPECT_EQ(Seqs(collected), OneTo(*next - 1));
  EXPECT_GE(collected.size(), 4u);  // two launches' app-open events and two wins at least
  EXPECT_NE(collected.front()["sessionId"], collected.back()["sessionId"]);
}

}  // namespace
}  // namespace analytics_test
