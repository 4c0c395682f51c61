#pragma once
/// SocialEventService: the app's wrapper over the social network's app-events service (the
/// player's written feedback).
///
/// Creation (Awake): the first one becomes `Instance` and survives scene loads, a later one
/// destroys its own object; the instance initialises the service, which our stand-in
/// completes at once ("Successfuly init" in the log). When the service reports that it hides
/// or shows the game (OnGameShown), the time scale becomes 0 or 1, whatever a pause panel set.
/// Events go to the sink chosen by the app with SetSink (default: in memory).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"
#include "game/services/IAnalyticsSink.h"

namespace stackrunner {

class SocialEventService : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SocialEventService";
  static constexpr const char* kFeedbackEvent = "UserFeedBack";
  static constexpr const char* kFeedbackParameter = "Content";
  static constexpr const char* kLevelEventPrefix = "PlayLevel";

  /// The one live wrapper.
  static inline engine::InstanceSlot<SocialEventService> Instance;

  /// Chooses where events go from now on; null restores a fresh in-memory sink.
  static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
  static IAnalyticsSink& Sink();

  /// Sends "UserFeedBack" with "Content" = `s` and no value to sum (callers skip empty text).
  void SendFeedBack(const std::string& s);
  /// When the service is initialised, sends "PlayLevel" + `level` in decimal with the value to
  /// sum 1 and no parameters; otherwise nothing.
  void PostLevel(int level);

  /// The service finished initialising: logs "Successfuly init" or "Failed init".
  void OnInitComplete(bool initialised);
  /// The service shows (true) or hides (false) the game: time scale 1 or 0.
  void OnGameShown(bool isGameShown);
  bool IsInitialized() const { return initialized_; }

  void Awake() override;
  const char* TypeName() const override { return kTypeName; }

 private:
  bool initialized_ = false;
};

}  // namespace stackrunner
