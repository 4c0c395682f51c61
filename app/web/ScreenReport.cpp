/*
 * Builds a fresh snapshot of the running engine on each call and turns it into JSON text.
 * Interface texts come from the UI system's draw list, while buttons and sliders are found by
 * searching the world. Those widgets pass through AddControl, which takes the rectangle from the
 * canvas and has WebInput convert it to CSS pixels. The rectangles are therefore only as current
 * as the game area last given to WebInput.
 */
#include "app/web/ScreenReport.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/web/WebInput.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/MusicManager.h"
#include "game/core/KeySave.h"
#include "game/runner/PlayerMoverment.h"
#include "game/services/OverlayRewardedVideo.h"

namespace {

// "Canvas/PanelSetting/Music/Slider": the object's names from its root down.
std::string PathOf(engine::GameObject& object) {
  std::string path = object.Name();
  // The object's own name is already in the path, so the walk starts at its parent and puts each
  // ancestor in front: "Slider", then "Music/Slider", up to the root.
  for (engine::Transform* t = object.GetTransform()->Parent(); t != nullptr; t = t->Parent())
    path = t->GetGameObject()->Name() + "/" + path;
  return path;
}

// True while a tween moves, turns or scales the object or one of its parents (a panel's
// entrance, say): its rectangle is not yet where it comes to rest.
bool Moving(engine::GameObject& object) {
  // Starts at the object itself, so its own tween counts as well as an ancestor's.
  for (engine::Transform* t = object.GetTransform(); t != nullptr; t = t->Parent())
    if (engine::Tween::IsTweening(t)) return true;
  return false;
}

// Appends {"name", "path", "x", "y", "width", "height", "moving"} of a widget, its rectangle
// in CSS pixels of the canvas; false when it is not on a canvas.
bool AddControl(const WebInput& input, engine::Component& widget, nlohmann::json& list) {
  auto* rect = widget.GetGameObject()->GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
  if (canvas == nullptr) return false;
  const engine::Rect r = rect->CanvasRect();
  const float scale = canvas->ScaleFactor();
  double left = 0, top = 0, right = 0, bottom = 0;
  // Game y grows upwards and CSS y downwards, so the top-left corner pairs the smallest x with the
  // largest y. A rectangle from (10, 20) to (110, 70) at scale 2 passes (20, 140) here and (220,
  // 40) below.
  input.ToCss(r.min.x * scale, r.Max().y * scale, left, top);
  input.ToCss(r.Max().x * scale, r.min.y * scale, right, bottom);
  list.push_back({{"name", widget.GetGameObject()->Name()},
                  {"path", PathOf(*widget.GetGameObject())},
                  {"x", left},
                  {"y", top},
                  {"width", right - left},
                  {"height", bottom - top},
                  {"moving", Moving(*widget.GetGameObject())}});
  return true;
}

// How far right of its straight's centre line the runner is, world units (what steering
// moves); the centre is only known once the runner has touched the road.
float SideOffset(const stackrunner::PlayerMoverment& runner) {
  const glm::vec3 p = runner.GetTransform()->Position();
  const float centre = runner.currentCenterGroundPoint;
  // The heading picks the axis across the road and the sign. With heading 1, centre 5 and z 4.2
  // the result is 0.8, to the right; with heading -1 the same place gives -0.8.
  switch (static_cast<int>(runner.sttRun)) {
    case 1:
      return centre - p.z;  // heading +x: right is -z
    case -1:
      return p.z - centre;
    case 2:
    case -2:
      return centre - p.x;
    default:
      return p.x - centre;
  }
}

}  // namespace

std::string ScreenReport(const WebInput& input, const stackrunner::OverlayRewardedVideo& video,
                         long drawnFrames, bool soundStarted, bool prefsOpen) {
  using Json = nlohmann::json;
  engine::Engine& engine = engine::Engine::Get();
  Json report;
  report["frame"] = drawnFrames;
  report["gameFrame"] = engine::Time::FrameCount();
  report["time"] = engine::Time::TimeSinceStartPrecise();
  report["timeScale"] = engine::Time::TimeScale();
  report["scene"] = engine.Scenes().ActiveSceneName();

  Json texts = Json::array();
  if (engine::UiSystem* ui = engine::UiSystem::Current()) {
    for (const engine::UiDrawItem& item : ui->DrawList()) {
      const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
      // The cast gives null for a graphic that is not a text, so that test must come first. An
      // alpha of zero in either the draw item or the text's own colour leaves it out.
      if (text == nullptr || text->text.empty() || item.alpha <= 0.f || text->color.a <= 0.f)
        continue;
      texts.push_back(text->text);
    }
  }
  report["texts"] = std::move(texts);

  Json buttons = Json::array();
  // The result is ignored: a button that is not on a canvas is just left out.
  for (engine::Button* button : engine.GetWorld().FindObjectsOfType<engine::Button>())
    if (button->IsInteractable()) AddControl(input, *button, buttons);
  report["buttons"] = std::move(buttons);

  Json sliders = Json::array();
  // The value goes into the list's last entry, so AddControl must have succeeded first; otherwise
  // it would land on the previous slider.
  for (engine::Slider* slider : engine.GetWorld().FindObjectsOfType<engine::Slider>())
    if (slider->IsInteractable() && AddControl(input, *slider, sliders))
      sliders.back()["value"] = slider->Value();
  report["sliders"] = std::move(sliders);

  if (auto* runner = engine.GetWorld().FindObjectOfType<stackrunner::PlayerMoverment>()) {
    const glm::vec3 p = runner->GetTransform()->Position();
    report["runner"] = {{"x", p.x},
                        {"y", p.y},
                        {"z", p.z},
                        {"cubes", runner->cubeList.size()},
                        {"side", SideOffset(*runner)},
                        {"heading", runner->sttRun},
                        {"steers", runner->run && !runner->_lockControl && !runner->finish}};
  } else {
    // An explicit null keeps the key present when there is no runner.
    report["runner"] = nullptr;
  }
  report["sponsor"] = {{"visible", video.Visible()},
                       {"seconds", video.CountdownSeconds()},
                       {"available", video.IsAvailable()}};
  report["online"] = engine::Platform::IsNetworkReachable();
  report["cubeBonus"] = engine::Prefs::GetInt(stackrunner::KeySave::CubeBonus, 0);
  report["pointers"] = input.Held();
  const stackrunner::MusicManager* music = stackrunner::MusicManager::instance.Get();
  report["music"] = music != nullptr && music->IsPlaying();
  report["sound"] = soundStarted;
  report["prefsOpen"] = prefsOpen;
  // Indent -1 keeps the report on one line. The replace handler substitutes U+FFFD for invalid
  // UTF-8 in a name or text, where the default one would throw.
  return report.dump(-1, ' ', false, Json::error_handler_t::replace);
}
