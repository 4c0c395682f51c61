#pragma once
/// GameManager: starts the app from the loading scene. The first one lives until the app
/// ends (later copies remove their object at creation); it grades the device and picks the
/// quality preset, keeps the screen awake at 60 frames per second, writes the first-launch
/// values, loads the coin balance, fills the loading bar "ImageFill" in 142 small steps,
/// waits until the five service components are live and then loads "GamePlay".

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Image;
struct AsyncOperation;
}  // namespace engine

namespace stackrunner {

class GameManager : public engine::Component {
 public:
  const char* TypeName() const override { return "GameManager"; }

  /// The one live GameManager.
  static inline engine::InstanceSlot<GameManager> instance;

  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kGamePlayScene = "GamePlay";
  /// Name of the loading bar's object; its Image is filled.
  static constexpr const char* kLoadingBarName = "ImageFill";
  /// A capable device beats all three (strictly): MHz, MB of graphics memory, MB of memory.
  static constexpr int kCapableProcessorMHz = 1600;
  static constexpr int kCapableGraphicsMemoryMB = 256;
  static constexpr int kCapableSystemMemoryMB = 3072;
  /// Quality preset indices for capable and other devices.
  static constexpr int kQualityCapable = 0;
  static constexpr int kQualityLow = 6;
  static constexpr int kTargetFrameRate = 60;
  /// Timed fill: real seconds between steps (at least a frame), amount per step, and the
  /// amount at which filling stops (142 steps from 0).
  static constexpr float kFillStepSeconds = 0.004f;
  static constexpr float kFillStepAmount = 0.007f;
  static constexpr float kFillStopAmount = 0.99f;
  /// Real seconds of waiting for services after which the missing ones are logged (once).
  static constexpr float kServiceReportSeconds = 5.f;

  /// The loading bar (found by name when filling starts).
  engine::Ref<engine::Image> loadingBar;
  /// Progress of the asynchronous load started by LoadToGame.
  std::shared_ptr<engine::AsyncOperation> async;
  /// True for a capable device (set at creation).
  bool DeviceQuality = false;
  /// Editor: far clipping distance of the main camera on devices that are not capable,
  /// world units.
  float CameraFarLow = 0.f;

  /// Grades the device (processor > 1600 MHz, graphics > 256 MB, memory > 3072 MB) and
  /// selects quality preset 0 when capable, else 6.
  void CheckAndOptimizeQuality();
  /// Sets "ImageFill" to 0 and starts the timed fill, then the wait for the services.
  void FakeLoading();
  /// Loads "GamePlay" asynchronously, showing its progress on the loading bar.
  void LoadToGame();
  /// Loads the scene "Loading" (plain load).
  void ReLoadGame();
  /// Asks the runtime to reclaim memory no longer referenced.
  void ClearRam();
  /// Ends the app.
  void QuitGame();
  /// The first-launch values and the repairs made on every launch.
  void SetFirstPlayData();

  /// True when MusicManager, SoundManager, AnalyticsService, SocialEventService and
  /// AdsManager all have a live instance.
  static bool AllServicesLive();
  /// Names of the services without a live instance, in the order above.
  static std::vector<std::string> MissingServices();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<GameManager>& d);

  /// Creation step: single instance, survive scene loads, device grading.
  void Awake() override;
  /// Start step (first instance only): never sleep, 60 fps, fill, first-launch values, gold.
  void Start() override;

 private:
  engine::Routine FillRoutine();
  engine::Routine LoadToGameRoutine();
  void SetFill(float amount);
  float Fill() const;

  float fill_ = 0.f;  // mirrors the bar, so the fill runs the same without one
};

}  // namespace stackrunner
