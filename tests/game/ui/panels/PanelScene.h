#pragma once
// A small gameplay scene for dialog tests: the real dialog templates (content/Resources/UI)
// opened under a screen canvas, with the services a dialog talks to: a sound manager whose
// effect source records one-shots, a rewarded-video service scripted per test, analytics and
// social sinks in memory, a level controller that loads no map, a toast, and a journal of
// the bus events the dialogs post.

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/flow/GamePlayController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SocialEventService.h"
#include "game/ui/NotiRW.h"
#include "tests/game/core/TestSaves.h"

namespace panel_test {

using stackrunner::EventID;
using Outcome = stackrunner::ScriptedRewardedVideo::Outcome;

inline constexpr float kFrame = 0.02f;

class PanelScene {
 public:
  PanelScene() {
    engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::Platform::ResetForTests();
    engine::Settings::Clear();
    engine::Settings::Set("adsAppKey", "85460dcd");
    engine::Settings::Set("storePackageId", "com.studio.stackrunner");
    stackrunner::AdsManager::SetProvider(video);
    stackrunner::AnalyticsService::SetSink(analytics);
    stackrunner::SocialEventService::SetSink(social);

    engine::GameObject* services = engine::GameObject::Create("Services");
    fx = engine::GameObject::Create("FX", services->GetTransform())
             ->AddComponent<engine::AudioSource>();
    sound = services->AddComponent<stackrunner::SoundManager>();
    sound->audioFX = fx;
    sound->audioFX1 = fx;
    sound->click = Clip("click");
    sound->win = Clip("win");
    sound->lose = Clip("lose");
    services->AddComponent<stackrunner::AdsManager>();
    services->AddComponent<stackrunner::AnalyticsService>();
    services->AddComponent<stackrunner::SocialEventService>();
    controller = services->AddComponent<stackrunner::GamePlayController>();
    controller->maxLevelNumber = 30;
    controller->SetEnabled(false);  // holds the run state; loads no map

    screen = engine::GameObject::Create("Screen");
    screen->AddComponent<engine::RectTransform>();
    screen->AddComponent<engine::Canvas>();
    engine::GameObject* toast = engine::GameObject::Create("Toast", screen->GetTransform());
    toast->AddComponent<engine::RectTransform>();
    noti = toast->AddComponent<stackrunner::NotiRW>();
    noti->txtContent = Widget<engine::Text>(toast, "Content");
    noti->txtNum = Widget<engine::Text>(toast, "Num");
    noti->imgRw = Widget<engine::Image>(toast, "Icon");
    noti->spritesRW = {"UI/Coin"};

    for (EventID id : {EventID::Lose, EventID::Revival, EventID::BackHome, EventID::RePlay,
                       EventID::UpdateCoin, EventID::ShowRate, EventID::SetSkin}) {
      stackrunner::EventDispatcherExtension::RegisterListener(
          nullptr, id, [this, id](engine::Component*, const std::any& param) {
            posted.push_back(id);
            if (id == EventID::SetSkin) skinsPosted.push_back(std::any_cast<int>(param));
          });
    }
    engine_.Step(kFrame);  // the services start
  }

  ~PanelScene() {
    stackrunner::AdsManager::SetProvider(nullptr);
    stackrunner::AnalyticsService::SetSink(nullptr);
    stackrunner::SocialEventService::SetSink(nullptr);
    engine::Settings::Clear();
    engine::Platform::ResetForTests();
  }

  /// Opens the dialog template `path` as the last child of the screen and runs its first
  /// frame (its opening runs before it).
  engine::GameObject* Open(const std::string& path) {
    engine::GameObject* panel = engine::Resources::Instantiate(path, screen->GetTransform());
    if (panel != nullptr) panel->GetTransform()->SetAsLastSibling();
    engine_.Step(kFrame);
    return panel;
  }
  template <class P>
  P* OpenPanel(const std::string& path) {
    engine::GameObject* panel = Open(path);
    return panel != nullptr ? panel->GetComponent<P>() : nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kFrame);
  }
  /// Steps frames of kFrame until `seconds` have passed (real time: the frame length is
  /// real; game time only at time scale 1).
  void Seconds(float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.Step(kFrame);
  }
  /// The next videos: outcome, ending after one frame.
  void NextVideo(Outcome outcome) { video->SetOutcome(outcome, 1); }

  int Count(EventID id) const {
    int n = 0;
    for (EventID e : posted) n += e == id ? 1 : 0;
    return n;
  }
  /// Names of the one-shot clips playing on the effect source.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const engine::AudioVoice& v : engine::AudioSystem::Current()->Mixer().Voices())
      if (v.oneShot && v.source.Get() == fx) names.push_back(v.clip->Name());
    return names;
  }
  static int Saved(const std::string& key) { return engine::Prefs::GetInt(key, -1); }
  /// Saved by the last flush (what the next launch reads).
  int Committed(const std::string& key) {
    saves.Reopen();
    return engine::Prefs::GetInt(key, -1);
  }
  /// A saved write (the tests reopen the store to see what was committed).
  static void Set(const std::string& key, int value) {
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
  }

  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<float>(1000, 0.25f));
  }
  /// True when the object is live and active in the hierarchy.
  static bool Shown(const engine::GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return Shown(o.Get()); }
  template <class C>
  static bool Shown(const engine::Ref<C>& c) {
    return c.IsLive() && c->GetGameObject()->ActiveInHierarchy();
  }

  game_test::TestSaves saves;
  std::shared_ptr<stackrunner::ScriptedRewardedVideo> video =
      std::make_shared<stackrunner::ScriptedRewardedVideo>(Outcome::Grant, 1);
  std::shared_ptr<stackrunner::MemoryAnalyticsSink> analytics =
      std::make_shared<stackrunner::MemoryAnalyticsSink>();
  std::shared_ptr<stackrunner::MemoryAnalyticsSink> social =
      std::make_shared<stackrunner::MemoryAnalyticsSink>();

 private:
  template <class W>
  static W* Widget(engine::GameObject* parent, const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name, parent->GetTransform());
    o->AddComponent<engine::RectTransform>();
    return o->AddComponent<W>();
  }

  engine::Engine engine_;

 public:
  engine::AudioSource* fx = nullptr;
  stackrunner::SoundManager* sound = nullptr;
  stackrunner::GamePlayController* controller = nullptr;
  engine::GameObject* screen = nullptr;
  stackrunner::NotiRW* noti = nullptr;
  std::vector<EventID> posted;
  std::vector<int> skinsPosted;
};

}  // namespace panel_test
