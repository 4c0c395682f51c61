#include "game/GameComponents.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/graphics/MaterialLibrary.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundBank.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/KeySave.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerCheckLose.h"
#include "game/runner/PlayerMoverment.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SocialEventService.h"
#include "game/track/Ball.h"
#include "game/track/CylinderBarrier.h"
#include "game/track/FinishLine.h"
#include "game/track/LadderCollider.h"
#include "game/track/MagnetGameObject.h"
#include "game/track/Obstacle.h"
#include "game/ui/CoinEffect.h"
#include "game/ui/HandSlide.h"
#include "game/ui/ImageCheckPoint.h"
#include "game/ui/LevelBar.h"
#include "game/ui/NotiRW.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/panels/CommonOnScreenControl.h"
#include "game/ui/panels/PanelLose.h"
#include "game/ui/panels/PanelPause.h"
#include "game/ui/panels/PanelRate.h"
#include "game/ui/panels/PanelReturnCheckPoint.h"
#include "game/ui/panels/PanelSetting.h"
#include "game/ui/panels/PanelSkin.h"
#include "game/ui/panels/PanelWin.h"
#include "game/ui/panels/SkinItem.h"
#include "game/ui/panels/TweenControl.h"
#include "game/ui/panels/UIButtonCustom.h"

namespace stackrunner {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // core: the bus (normally created on demand, but a scene may place it)
  registry.Register<EventDispatcher>(EventDispatcher::kTypeName);
  // services: none of them has editor fields
  registry.Register<AdsManager>(AdsManager::kTypeName);
  registry.Register<AnalyticsService>(AnalyticsService::kTypeName);
  registry.Register<SocialEventService>(SocialEventService::kTypeName);
  // flow: boot, level controller, maps and their flags
  registry.Register<GameManager>("GameManager");
  registry.Register<GamePlayController>("GamePlayController");
  registry.Register<MapManager>("MapManager");
  registry.Register<CheckPoint>("CheckPoint");
  // audio: the two managers, and the synthesised clips their fields name ("Sounds/Click")
  registry.Register<SoundManager>("SoundManager");
  registry.Register<MusicManager>("MusicManager");
  SoundBank::Register();
  // runner: the runner and its two contact volumes
  registry.Register<PlayerMoverment>("PlayerMoverment");
  registry.Register<Player>("Player");
  registry.Register<PlayerCheckLose>("PlayerCheckLose");
  // track: the objects placed on the maps, and the ball the runner fires
  registry.Register<Ball>("Ball");
  registry.Register<CylinderBarrier>("CylinderBarrier");
  registry.Register<FinishLine>("FinishLine");
  registry.Register<LadderCollider>("LadderCollider");
  registry.Register<MagnetGameObject>("MagnetGameObject");
  registry.Register<Obstacle>("Obstacle");
  // panels: the dialogs over the gameplay screen and the widgets that give buttons their feel
  registry.RegisterEnum<TypeTween>("TypeTween",
                                   {{"move", TypeTween::move}, {"scale", TypeTween::scale}});
  registry.Register<PanelWin>("PanelWin");
  registry.Register<PanelReturnCheckPoint>("PanelReturnCheckPoint");
  registry.Register<PanelLose>("PanelLose");
  registry.Register<PanelPause>("PanelPause");
  registry.Register<PanelSetting>("PanelSetting");
  registry.Register<PanelRate>("PanelRate");
  registry.Register<PanelSkin>("PanelSkin");
  registry.Register<SkinItem>("SkinItem");
  registry.Register<UIButtonCustom>("UIButtonCustom");
  registry.Register<TweenControl>("TweenControl");
  registry.Register<CommonOnScreenControl>("CommonOnScreenControl");
  // ui: the gameplay screen, its road bar flags, level bar, toast, coin flight and hand
  registry.Register<UIGamePlay>("UIGamePlay");
  registry.Register<ImageCheckPoint>("ImageCheckPoint");
  registry.Register<LevelBar>("LevelBar");
  registry.Register<NotiRW>("NotiRW");
  registry.Register<CoinEffect>("CoinEffect");
  registry.Register<HandSlide>("HandSlide");
  // saves: the range of every whole number the game keeps
  KeySave::RegisterRanges();
  // materials: templates name them (skins, the ball...), so they are in the library before any
  // template loads; a content root without the file has none of its own
  const std::string materials = engine::Resources::ContentRoot() + "/materials.json";
  if (std::filesystem::exists(materials)) engine::MaterialLibrary::Shared().LoadFile(materials);
  // then each theme's own materials (themes/*.json, in name order), which the maps dressed
  // with that theme name
  std::error_code ec;
  std::vector<std::filesystem::path> themes;
  for (const auto& e :
       std::filesystem::directory_iterator(engine::Resources::ContentRoot() + "/themes", ec))
    if (e.path().extension() == ".json") themes.push_back(e.path());
  std::sort(themes.begin(), themes.end());
  for (const std::filesystem::path& theme : themes)
    engine::MaterialLibrary::Shared().LoadFile(theme.string());
}

}  // namespace stackrunner
