#pragma once
/// OutboxAnalyticsSink: appends every event as one JSON line (ToJsonLine) to an outbox file in
/// the user data folder, creating the folder when needed. The file is opened for each event
/// and closed again, so a crash loses at most the line being written. A file that cannot be
/// written is logged once (until a write succeeds again) and its events are dropped.

#include <filesystem>

#include "game/services/IAnalyticsSink.h"

namespace stackrunner {

class OutboxAnalyticsSink : public IAnalyticsSink {
 public:
  /// File name of the outbox inside the user data folder.
  static constexpr const char* kFileName = "analytics-outbox.jsonl";

  /// Over DefaultUserDataDir() / kFileName.
  OutboxAnalyticsSink();
  explicit OutboxAnalyticsSink(std::filesystem::path path);

  void Send(const AnalyticsEvent& event) override;
  void SetCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }

  const std::filesystem::path& Path() const { return path_; }
  bool CollectionEnabled() const { return collectionEnabled_; }

 private:
  std::filesystem::path path_;
  bool collectionEnabled_ = false;
  bool failing_ = false;
};

}  // namespace stackrunner
