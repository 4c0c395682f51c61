#include "game/services/SocialEventService.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/services/MemoryAnalyticsSink.h"

namespace stackrunner {
namespace {

std::shared_ptr<IAnalyticsSink>& SinkSlot() {
  static std::shared_ptr<IAnalyticsSink> sink;
  return sink;
}

}  // namespace

void SocialEventService::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
  SinkSlot() = std::move(sink);
}

IAnalyticsSink& SocialEventService::Sink() {
  std::shared_ptr<IAnalyticsSink>& slot = SinkSlot();
  if (!slot) slot = std::make_shared<MemoryAnalyticsSink>();
  return *slot;
}

void SocialEventService::Awake() {
  SocialEventService* live = Instance.Get();
  if (live == nullptr) {
    Instance = this;
  } else if (live != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(this);
  // The stand-in service has nothing to wait for: it is ready at once.
  OnInitComplete(true);
}

void SocialEventService::OnInitComplete(bool initialised) {
  initialized_ = initialised;
  engine::Log::Info(initialised ? "Successfuly init" : "Failed init");
}

void SocialEventService::OnGameShown(bool isGameShown) {
  engine::Time::SetTimeScale(isGameShown ? 1.f : 0.f);
}

void SocialEventService::SendFeedBack(const std::string& s) {
  Sink().Send({kSocialService, kFeedbackEvent, {{kFeedbackParameter, s}}, std::nullopt});
}

void SocialEventService::PostLevel(int level) {
  if (!initialized_) return;
  Sink().Send({kSocialService, kLevelEventPrefix + std::to_string(level), {}, 1.0});
}

}  // namespace stackrunner
