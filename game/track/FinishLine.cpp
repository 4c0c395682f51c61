#include "game/track/FinishLine.h"

#include <any>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"

namespace stackrunner {

void FinishLine::Start() {
  // The listener holds a weak reference: it may outlive this component on a bus that is not
  // told of the removal (none was live when the finish line went).
  engine::Ref<FinishLine> self = this;
  EventDispatcherExtension::RegisterListener(this, EventID::Win,
                                             [self](engine::Component*, const std::any&) {
                                               if (FinishLine* line = self.Get()) line->PlayEnd();
                                             });
}

void FinishLine::OnDestroy() {
  // Looking the bus up would create one while the scene is being torn down; with no live bus
  // (or one going with it) there is nothing to remove.
  if (!EventDispatcher::HasInstance() || EventDispatcher::Instance()->IsDestroying()) return;
  EventDispatcherExtension::_RemoveEvent(this, EventID::Win);
}

void FinishLine::PlayEnd() {
  if (engine::ParticleSystem* effect = particleSystemEnd.Get())
    effect->GetGameObject()->SetActive(true);
}

void FinishLine::Describe(engine::TypeDescriptor<FinishLine>& d) {
  d.Field("particleSystemEnd", &FinishLine::particleSystemEnd);
}

}  // namespace stackrunner
