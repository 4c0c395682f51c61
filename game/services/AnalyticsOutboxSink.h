#pragma once
/// AnalyticsOutboxSink: the sink of the desktop and web builds (and of headless tools that
/// want the real path). Every event is stamped with when it happened and who sent it, kept in
/// a durable outbox, and, when an endpoint is set, uploaded from there (OutboxUploader).
///
/// Each kept event is one JSON object (docs/ANALYTICS.md has the format):
///   {"seq":7,"timeMs":1767312000123,"installId":"…","sessionId":"…","build":"1.0.0",
///    "platform":"desktop","service":"primary","event":"level_fail",
///    "params":{"level_fail_ingame":4.0}}
///
/// The data-collection switch: events sent before the service decides (its Start) are held in
/// memory; switched on, they are kept in order; switched off, nothing more is kept or sent and
/// the outbox is emptied. The setting "analytics.collection" false keeps it off whatever the
/// service says.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"
#include "engine/outbox/EventOutbox.h"
#include "engine/outbox/OutboxUploader.h"
#include "game/services/IAnalyticsSink.h"

namespace stackrunner {

class AnalyticsOutboxSink : public IAnalyticsSink {
 public:
  struct Options {
    std::string build;       ///< the game's version
    std::string platform;    ///< "desktop", "web" or "headless"
    bool collection = true;  ///< the setting; false: nothing is ever kept or sent
    engine::OutboxLimits limits;
    std::string endpoint;                    ///< empty: events stay in the outbox
    engine::OutboxUploader::Options upload;  ///< its endpoint is `endpoint`
  };

  /// The options from the settings (analytics.collection, .endpoint, .batchSize, .maxEvents,
  /// .maxAgeDays); an endpoint that is not acceptable is logged and left empty.
  static Options OptionsFromSettings(const std::string& platform);
  /// The game's version, as built.
  static const char* BuildVersion();

  /// Keeps events in `outbox`; uploads through `transport` when there is an endpoint.
  AnalyticsOutboxSink(std::unique_ptr<engine::EventOutbox> outbox, Options options,
                      std::unique_ptr<engine::HttpTransport> transport);

  void Send(const AnalyticsEvent& event) override;
  void SetCollectionEnabled(bool enabled) override;

  /// Once per frame: uploads what is due (never waits on the network).
  void Update();
  /// The app may stop now (the page is being hidden): sends what it can without waiting.
  void Flush();

  engine::EventOutbox& Outbox() { return *outbox_; }
  /// Null without an endpoint.
  const engine::OutboxUploader* Uploader() const { return uploader_.get(); }
  const std::string& SessionId() const { return sessionId_; }
  const Options& Settings() const { return options_; }

  /// The event's JSON text as kept and sent.
  std::string EventJson(const AnalyticsEvent& event, int64_t seq, int64_t timeMs,
                        const std::string& installId) const;

 private:
  enum class Switch { Undecided, On, Off };
  struct Held {
    AnalyticsEvent event;
    int64_t timeMs;
  };

  void Keep(const AnalyticsEvent& event, int64_t timeMs);

  std::unique_ptr<engine::EventOutbox> outbox_;
  Options options_;
  std::unique_ptr<engine::OutboxUploader> uploader_;
  std::string sessionId_;
  Switch switch_ = Switch::Undecided;
  std::vector<Held> held_;
};

}  // namespace stackrunner
