#include "game/GameComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundBank.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcher.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SocialEventService.h"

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
}

}  // namespace stackrunner
