// HeadlessGame: one game session in memory.
//
// Order of set-up matters: the engine first (it installs the content loader and the
// engine's component types), then the settings and the platform overrides the script asks
// for, the game's types, the saves (written and committed before anything reads them), the
// service stand-ins, and last the observers (log, bus), so that nothing the session itself
// does shows in what it reports.

#include "tools/HeadlessGame.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <sstream>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "engine/replay/InputTape.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProjection.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/audio/MusicManager.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GemManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/replay/GameStateHash.h"
#include "game/runner/PlayerMoverment.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/SocialEventService.h"
#include "game/ui/UIGamePlay.h"

namespace stackrunner::tools {
namespace {

/// Takes every event and keeps none.
class DroppingSink final : public IAnalyticsSink {
 public:
  void Send(const AnalyticsEvent&) override {}
  void SetCollectionEnabled(bool) override {}
};

}  // namespace

// The pointer form of any_cast matches the exact stored type and gives null otherwise, without
// converting. So an int posted as int becomes a number, while a long or a const char* falls
// through to the last line and shows only its type name in angle brackets, in the spelling the
// compiler's type_info uses. An empty param becomes JSON null.
nlohmann::json ParamToJson(const std::any& param) {
  if (!param.has_value()) return nullptr;
  if (const bool* b = std::any_cast<bool>(&param)) return *b;
  if (const int* i = std::any_cast<int>(&param)) return *i;
  if (const float* f = std::any_cast<float>(&param)) return *f;
  if (const double* d = std::any_cast<double>(&param)) return *d;
  if (const std::string* s = std::any_cast<std::string>(&param)) return *s;
  return std::string("<") + param.type().name() + ">";
}

HeadlessGame::HeadlessGame(const HeadlessOptions& options) {
  // Read before the engine exists and before the options can change it, because the destructor
  // puts this root back for whatever runs next in the process.
  previousContentRoot_ = engine::Resources::ContentRoot();
  engine_ = std::make_unique<engine::Engine>();
  if (!options.contentRoot.empty()) engine::Resources::SetContentRoot(options.contentRoot);

  // Keep every line from here on (unless told not to); show them only when asked.
  const bool echo = options.logToStderr;
  const bool keep = options.keepRecords;
  // The sink holds this, so it has to be removed before the object is gone; the destructor does
  // that. Lines logged during set-up carry the value frame_ has before the first Step.
  logSink_ = engine::Log::AddSink([this, echo, keep](const engine::LogEntry& e) {
    if (keep) log_.push_back({frame_, e.level, e.message});
    if (echo) std::fprintf(stderr, "[%s] %s\n", engine::ToString(e.level), e.message.c_str());
  });

  engine::Settings::Load();
  engine::Platform::ApplySettings();
  if (options.device) engine::Platform::SetDeviceOverride(*options.device);
  engine::Platform::SetNetworkReachable(options.network);
  engine::Random::Seed(options.seed);
  stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());

  // A store passed in the options stays the caller's and is only borrowed. Without one, a memory
  // store is made and owned here, and backend_ keeps a plain pointer into it for CommittedSaves.
  // With a caller's store backend_ stays null.
  engine::PrefStore* prefs = options.store;
  if (prefs == nullptr) {
    auto backend = std::make_unique<engine::MemoryPrefsBackend>();
    backend_ = backend.get();
    ownPrefs_ = std::make_unique<engine::PrefStore>(std::move(backend));
    prefs = ownPrefs_.get();
  }
  engine::PrefStore::SetCurrent(prefs);
  WriteSaves(options.saves, *prefs);
  // A caller's store with no scripted saves is left uncommitted, so the session starts from
  // exactly what the caller handed over.
  if (!options.saves.empty() || ownPrefs_) prefs->Save();
  // The gem count is process-wide and read once: a session before this one in the same
  // process (a test, a replay played after its recording) must not lend it its count.
  GemManager::Load();

  videoFrames_ = options.videoFrames;
  video_ = std::make_shared<ScriptedRewardedVideo>(options.video, options.videoFrames);
  videoInBackground_ = options.videoInBackground;
  AdsManager::SetProvider(video_);
  if (options.sponsorOverlay) sponsor_ = std::make_unique<SponsorVideo>();
  analytics_ = std::make_shared<MemoryAnalyticsSink>();
  social_ = std::make_shared<MemoryAnalyticsSink>();
  // With records off, analytics_ and social_ still exist, but the services send elsewhere, so both
  // stay empty and a long session does not grow in memory.
  if (options.keepRecords) {
    AnalyticsService::SetSink(analytics_);
    SocialEventService::SetSink(social_);
  } else {
    AnalyticsService::SetSink(std::make_shared<DroppingSink>());
    SocialEventService::SetSink(std::make_shared<DroppingSink>());
  }
  if (engine::UiSystem* ui = engine_->GetSystem<engine::UiSystem>())
    ui->SetScreenSize(options.screen);
  if (engine::GraphicsSystem* graphics = engine_->GetSystem<engine::GraphicsSystem>())
    graphics->SetAdvancesEffects(options.effects);

  // The observer is set for the whole process and holds this, so the destructor clears it first.
  // The param is turned into JSON only when a watcher is set.
  EventDispatcher::SetPostObserver([this](EventID id, engine::Component*, const std::any& param) {
    if (busWatcher_)
      busWatcher_(frame_, GameTime(), static_cast<int>(id), ToString(id), ParamToJson(param));
  });
}

HeadlessGame::~HeadlessGame() {
  EventDispatcher::SetPostObserver(nullptr);
  // The axis override is static state: one still held at the end would steer the next session in
  // this process.
  engine::Input::ClearAxisOverride("Horizontal");
  sponsor_.reset();
  // The engine goes while the store, the video provider, the service sinks and the log sink are
  // still in place, so code that runs as the world is torn down can still reach them.
  engine_.reset();
  // The current pointer is cleared before the owned store is destroyed, so it never points at a
  // dead store.
  engine::PrefStore::SetCurrent(nullptr);
  ownPrefs_.reset();
  AdsManager::SetProvider(nullptr);
  AnalyticsService::SetSink(nullptr);
  SocialEventService::SetSink(nullptr);
  engine::Log::RemoveSink(logSink_);
  engine::Platform::SetDeviceOverride(std::nullopt);
  engine::Platform::ClearNetworkOverride();
  if (engine::Resources::ContentRoot() != previousContentRoot_)
    engine::Resources::SetContentRoot(previousContentRoot_);
}

void HeadlessGame::Step(float dt) {
  ++frame_;  // what happens during the step is stamped with its frame's number (from 1)
  // The recorder sees the input before the engine step can consume it. Each path below then calls
  // AfterStep once, which keeps the calls paired even on a frame where the game itself does not
  // step.
  if (recorder_ != nullptr) recorder_->BeforeStep(*engine::InputSystem::Current(), dt);
  if (sponsor_ != nullptr) {
    // As a player's frame goes: the step (or the overlay alone), then the overlay follows.
    sponsor_->StepGame(*engine_, dt);
    // Both recorder calls come before UpdateOverlay, so they see the overlay as the step left it,
    // not as it will stand for the next frame.
    if (recorder_ != nullptr) {
      recorder_->AfterStep(*engine_);
      recorder_->AfterVideo(*sponsor_);
    }
    sponsor_->UpdateOverlay();
    return;
  }
  if (videoInBackground_) {
    // The frame that ends the video is stepped, so the video ends (and pays) inside it.
    const bool ends = video_->Showing() && video_->FramesLeft() <= 1;
    // When Follow returns true the game stands still: only the video's clock advances, yet the
    // frame still counts in frame_ and in the recording.
    if (background_.Follow(video_->Showing(), ends)) {
      video_->Tick(dt);
      if (recorder_ != nullptr) recorder_->AfterStep(*engine_);
      return;
    }
  }
  engine_->Step(dt);
  if (recorder_ != nullptr) recorder_->AfterStep(*engine_);
}

// Replaces any recording already under way. Only steps and marks made after this call are in the
// new one.
void HeadlessGame::StartRecording(nlohmann::json launch) {
  recorder_ =
      std::make_unique<SessionRecorder>(std::move(launch), engine::Resources::ContentRoot());
}

ReplayFile HeadlessGame::Recorded() const {
  return recorder_ != nullptr ? recorder_->Recorded() : ReplayFile{};
}

// Replays one recorded frame: FeedNext puts the input in place and hands over the frame's marks,
// then Step runs with the recorded dt. The marks therefore take effect before the game steps.
bool HeadlessGame::StepFromTape(engine::TapeReader& tape) {
  engine::InputSystem& input = *engine::InputSystem::Current();
  // frame_ is still the number of the last finished step here, since Step raises it only later.
  if (sponsor_ != nullptr) videoEnds_.BeforeMarks(frame_, sponsor_->Ended());
  const std::optional<float> dt = tape.FeedNext(input, [this](const engine::TapeMark& mark) {
    switch (static_cast<ReplayMark>(mark.kind)) {
      case ReplayMark::VideoEnded:
        if (sponsor_ != nullptr) videoEnds_.OnMark(mark.value);
        break;
      case ReplayMark::VideoOutcome:
        // Uses the length left by the latest VideoFrames mark, or the one from the options if
        // there was none.
        video_->SetOutcome(static_cast<ScriptedRewardedVideo::Outcome>(mark.value), videoFrames_);
        break;
      case ReplayMark::VideoFrames:
        videoFrames_ = std::max(1, static_cast<int>(mark.value));
        break;
      case ReplayMark::Network:
        engine::Platform::SetNetworkReachable(mark.value != 0);
        break;
      case ReplayMark::ScreenSize:
        // Width sits in the upper 16 bits and height in the lower. A value of 70780800 gives
        // 70780800 >> 16 = 1080 and 70780800 & 0xffff = 1920, a 1080 by 1920 screen.
        if (engine::UiSystem* ui = engine_->GetSystem<engine::UiSystem>())
          ui->SetScreenSize(
              {static_cast<float>(mark.value >> 16), static_cast<float>(mark.value & 0xffff)});
        break;
    }
  });
  // No dt means the tape has no further frame: nothing is stepped and frame_ stays as it was.
  if (!dt) return false;
  if (sponsor_ != nullptr) videoEnds_.AfterMarks();
  Step(*dt);
  return true;
}

void HeadlessGame::SetVideoOutcome(ScriptedRewardedVideo::Outcome outcome, int frames) {
  videoFrames_ = frames;
  video_->SetOutcome(outcome, frames);
  if (recorder_ == nullptr) return;
  // The length is marked before the outcome because the VideoOutcome case in StepFromTape reads
  // the videoFrames_ that the VideoFrames case sets. In the other order a replay would pair the
  // new outcome with the old length.
  recorder_->Mark(ReplayMark::VideoFrames, frames);
  recorder_->Mark(ReplayMark::VideoOutcome, static_cast<int32_t>(outcome));
}

void HeadlessGame::SetNetwork(bool reachable) {
  engine::Platform::SetNetworkReachable(reachable);
  if (recorder_ != nullptr) recorder_->Mark(ReplayMark::Network, reachable);
}

void WriteSaves(const std::map<std::string, nlohmann::json>& saves, engine::PrefStore& prefs) {
  for (const auto& [key, value] : saves) {
    // Integers are tested first because is_number is true for them too: 3 is stored as an int, 3.0
    // as a float. Booleans, nulls and objects match no branch and are skipped silently.
    if (value.is_number_integer()) {
      prefs.SetInt(key, value.get<int>());
    } else if (value.is_number()) {
      prefs.SetFloat(key, value.get<float>());
    } else if (value.is_string()) {
      prefs.SetString(key, value.get<std::string>());
    } else if (value.is_array()) {
      // Elements that are not integers are left out and later ones move up: [1, "a", 2] is stored
      // as 1, 2.
      std::vector<int32_t> ints;
      for (const nlohmann::json& v : value)
        if (v.is_number_integer()) ints.push_back(v.get<int32_t>());
      // ArrayPrefs is given no store, so the constructor makes prefs the current one before it
      // calls WriteSaves.
      ArrayPrefs::SetIntArray(key, ints);
    }
  }
}

nlohmann::json LaunchJson(const HeadlessOptions& options, const std::string& scene) {
  nlohmann::json saves = nlohmann::json::object();
  for (const auto& [key, value] : options.saves) saves[key] = value;
  // nlohmann reads a braced list as an object only if each element is a pair starting with a
  // string. The outer list becomes an object, while the two screen numbers become an array.
  nlohmann::json launch = {
      {"saves", saves},
      {"network", options.network},
      {"seed", options.seed},
      {"rewardedVideo",
       options.sponsorOverlay
           ? nlohmann::json(kSponsorOverlayLaunch)
           : nlohmann::json{{"outcome", ScriptedRewardedVideo::OutcomeName(options.video)},
                            {"frames", options.videoFrames}}},
      {"videoInBackground", options.videoInBackground},
      {"screen", {options.screen.x, options.screen.y}},
      {"scene", scene}};
  if (options.device)
    launch["device"] = {{"processorFrequencyMHz", options.device->processorFrequencyMHz},
                        {"graphicsMemoryMB", options.device->graphicsMemoryMB},
                        {"systemMemoryMB", options.device->systemMemoryMB}};
  return launch;
}

bool HeadlessGame::MusicPlaying() const {
  const MusicManager* music = MusicManager::instance.Get();
  return music != nullptr && music->IsPlaying();
}

float HeadlessGame::GameTime() const {
  return engine::Time::TimeSinceStart();
}

// Goes through Step, so the loading frames are counted and recorded like others. Returns false
// once maxFrames steps have passed without a live map in the GamePlay scene.
bool HeadlessGame::Boot(float dt, long maxFrames) {
  engine_->Scenes().LoadScene("Loading");
  for (long f = 0; f < maxFrames; ++f) {
    Step(dt);
    const GamePlayController* c = Controller();
    if (engine_->Scenes().ActiveSceneName() == "GamePlay" && c != nullptr &&
        c->currentMapManager.IsLive())
      return true;
  }
  return false;
}

// For "A/B/C" the root must be named "A", and "B/C" is looked up below it. If several roots share
// the name, a failed lookup in one moves on to the next.
engine::GameObject* HeadlessGame::FindByPath(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (engine::Transform* t : engine_->GetWorld().Roots()) {
    if (t->GetGameObject()->Name() != root) continue;
    if (slash == std::string::npos) return t->GetGameObject();
    if (engine::Transform* found = t->Find(path.substr(slash + 1))) return found->GetGameObject();
  }
  return nullptr;
}

std::optional<glm::vec2> HeadlessGame::ScreenPointOf(engine::GameObject& widget) const {
  auto* rect = widget.GetComponent<engine::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  // Refreshed first so that the point reflects changes made since the last step.
  if (engine::UiSystem* ui = engine_->GetSystem<engine::UiSystem>()) ui->Refresh();
  return engine::UiProjection::ScreenPointOf(*rect);
}

// Down and up fall in separate steps, so the game sees a held frame between them. The point is
// taken once: a widget that moves in the first step is still released at its old place. True means
// the press was delivered, not that the widget reacted.
bool HeadlessGame::Press(engine::GameObject& widget, float dt) {
  const std::optional<glm::vec2> at = ScreenPointOf(widget);
  if (!at) return false;
  engine::Input::PointerDown(0, *at);
  Step(dt);
  engine::Input::PointerUp(0, *at);
  Step(dt);
  return true;
}

// Prefers the runner of the controller's current map; the world search serves scenes without a
// controller or live map, and may return null.
PlayerMoverment* HeadlessGame::Runner() const {
  const GamePlayController* c = Controller();
  if (c != nullptr && c->currentMapManager.IsLive() &&
      c->currentMapManager->playerMoverment.IsLive())
    return c->currentMapManager->playerMoverment.Get();
  return engine_->GetWorld().FindObjectOfType<PlayerMoverment>();
}

GamePlayController* HeadlessGame::Controller() const {
  return GamePlayController::instance.Get();
}

UIGamePlay* HeadlessGame::Screen() const {
  return engine_->GetWorld().FindObjectOfType<UIGamePlay>();  // the world keeps the answer
}

// Reads what the backend holds as committed, so values set since the last Save are missing. With a
// caller's store the result is an empty object.
nlohmann::json HeadlessGame::CommittedSaves() const {
  nlohmann::json out = nlohmann::json::object();
  if (backend_ == nullptr) return out;
  for (const auto& [key, value] : *backend_->disk()) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
      out[key] = *i;
    else if (const float* f = std::get_if<float>(&value))
      out[key] = *f;
    else if (const std::string* s = std::get_if<std::string>(&value))
      out[key] = *s;
  }
  return out;
}

}  // namespace stackrunner::tools
