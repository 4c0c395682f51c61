#include "game/GameComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/EventDispatcher.h"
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
}

}  // namespace stackrunner
