#pragma once
// PlayingSession: the shipped game, headless, played by the bot with the analytics path the
// desktop player has: saves in SQLite in a folder, events stamped and kept in the outbox
// beside them, uploaded with libcurl to an endpoint. It also keeps, in memory, every event
// the game handed to its services, to compare with what reached a collector.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/CurlHttpTransport.h"
#include "engine/outbox/SqliteEventOutbox.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/services/AnalyticsOutboxSink.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/SocialEventService.h"
#include "tests/analytics/WaitUntil.h"
#include "tests/reliability/GameBot.h"
#include "tools/HeadlessGame.h"

namespace analytics_test {

/// Hands each event to two sinks.
class TeeSink final : public stackrunner::IAnalyticsSink {
 public:
  TeeSink(std::shared_ptr<stackrunner::IAnalyticsSink> a,
          std::shared_ptr<stackrunner::IAnalyticsSink> b)
      : a_(std::move(a)), b_(std::move(b)) {}
  void Send(const stackrunner::AnalyticsEvent& e) override {
    a_->Send(e);
    b_->Send(e);
  }
  void SetCollectionEnabled(bool on) override {
    a_->SetCollectionEnabled(on);
    b_->SetCollectionEnabled(on);
  }

 private:
  std::shared_ptr<stackrunner::IAnalyticsSink> a_, b_;
};

class PlayingSession {
 public:
  struct Options {
    std::string endpoint;
    bool collection = true;
    std::size_t batchSize = 3;
    unsigned seed = 1;
    bool network = true;  ///< whether the network is up at launch
  };

  PlayingSession(const std::filesystem::path& dataDir, const Options& options)
      : store_(std::make_unique<engine::SqlitePrefsBackend>(dataDir)),
        game_(HeadlessOptionsFor(store_, options)) {
    stackrunner::AnalyticsOutboxSink::Options o;
    o.build = stackrunner::AnalyticsOutboxSink::BuildVersion();
    o.platform = "headless";
    o.collection = options.collection;
    o.endpoint = options.endpoint;
    o.upload.batchSize = options.batchSize;
    // Quick retries, so that a test waits little for a recovery.
    o.upload.firstRetrySeconds = 0.05;
    o.upload.longestRetrySeconds = 0.4;
    sink_ = std::make_shared<stackrunner::AnalyticsOutboxSink>(
        std::make_unique<engine::SqliteEventOutbox>(dataDir), o,
        std::make_unique<engine::CurlHttpTransport>(20));
    auto tee = std::make_shared<TeeSink>(sink_, sent_);
    stackrunner::AnalyticsService::SetSink(tee);
    stackrunner::SocialEventService::SetSink(tee);
    game_.Boot();
    bot_ = std::make_unique<reliability::GameBot>(game_, options.seed, 0.05f);
    bot_->onFrame = [this] { sink_->Update(); };
  }
  PlayingSession(const PlayingSession&) = delete;
  PlayingSession& operator=(const PlayingSession&) = delete;

  /// The headless game over `store` with the network as `options` say.
  static stackrunner::tools::HeadlessOptions HeadlessOptionsFor(engine::PrefStore& store,
                                                                const Options& options) {
    stackrunner::tools::HeadlessOptions headless = reliability::SavesIn(store);
    headless.network = options.network;
    return headless;
  }

  /// Plays until `wins` runs were won (at most `maxRuns` runs); false when the bot got stuck.
  bool Play(int wins, int maxRuns) {
    if (!bot_->WaitForGamePlay()) return false;
    while (bot_->Tally().wins < wins && bot_->Tally().runs < maxRuns)
      if (!bot_->PlayRun()) return false;
    return true;
  }
  /// Runs frames until the outbox is empty (everything acknowledged).
  bool Drain() {
    return WaitUntil([&] { return sink_->Outbox().Count() == 0; }, [&] { Frame(); });
  }
  /// One frame of the game and the uploader, after a moment of real time.
  void Frame() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    game_.Step(0.05f);
    sink_->Update();
  }

  const reliability::GameBot& Bot() const { return *bot_; }
  stackrunner::AnalyticsOutboxSink& Sink() { return *sink_; }
  /// Every event the game handed to its services.
  const stackrunner::MemoryAnalyticsSink& Sent() const { return *sent_; }

 private:
  engine::PrefStore store_;  // before the game, which keeps its saves here
  stackrunner::tools::HeadlessGame game_;
  std::shared_ptr<stackrunner::MemoryAnalyticsSink> sent_ =
      std::make_shared<stackrunner::MemoryAnalyticsSink>();
  std::shared_ptr<stackrunner::AnalyticsOutboxSink> sink_;
  std::unique_ptr<reliability::GameBot> bot_;
};

}  // namespace analytics_test
