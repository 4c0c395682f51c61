/*
 * Connects a component to its object, world and engine. Queries go to the owning object and have a
 * fallback while there is none; a change of the enabled flag goes to the world, and routines go to
 * the engine's routine manager with this component as host.
 */
#include "engine/core/Component.h"

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
Component::TypeNameLookup gTypeNameLookup = nullptr;
}

Component::Component() = default;
Component::~Component() = default;

const char* Component::TypeName() const {
  // Falls back to "Component" both when no lookup is installed and when the lookup does not know
  // the type.
  const char* name = gTypeNameLookup ? gTypeNameLookup(*this) : nullptr;
  return name ? name : "Component";
}

void Component::SetTypeNameLookup(TypeNameLookup lookup) {
  gTypeNameLookup = lookup;
}

Transform* Component::GetTransform() const {
  return gameObject_ ? gameObject_->GetTransform() : nullptr;
}

const std::string& Component::Tag() const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::string kNone;
  return gameObject_ ? gameObject_->Tag() : kNone;
}

bool Component::CompareTag(const std::string& tag) const {
  return gameObject_ != nullptr && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the world is told, so code run by the notification already reads the new state.
  enabled_ = enabled;
  if (gameObject_ != nullptr) gameObject_->GetWorld().OnComponentEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  // An object queued for destruction stays live until phase 9 and keeps being updated, so a
  // routine may start on it; it is stopped without resuming when the object goes.
  if (gameObject_ == nullptr || !gameObject_->ActiveInHierarchy()) {
    Log::Warning("Routine: [" + Name() + "] cannot start routine '" + name +
                 "' because its object is inactive; ignored");
    return {};
  }
  return Engine::Get().Routines().Start(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) {
  // Without a current engine the stop calls do nothing.
  if (Engine* e = Engine::Current()) e->Routines().Stop(handle);
}

void Component::StopRoutine(const std::string& name) {
  if (Engine* e = Engine::Current()) e->Routines().Stop(*this, name);
}

void Component::StopAllRoutines() {
  if (Engine* e = Engine::Current()) e->Routines().StopAll(*this);
}

}  // namespace engine
