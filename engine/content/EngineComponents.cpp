/*
 * Registers the camera here and then calls each engine module's own registration function on the
 * same registry. The camera's fields are declared in this file through member pointers.
 */
#include "engine/content/EngineComponents.h"

#include "engine/audio/AudioContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsContent.h"
#include "engine/input/InputContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/tween/TweenContent.h"
#include "engine/ui/UiContent.h"

namespace engine {
namespace {

void DescribeCamera(TypeDescriptor<Camera>& d) {
  d.Field("fieldOfView", &Camera::fieldOfView).Range(1.0, 179.0);
  // The lower bound stays above zero because a perspective projection loses its depth range when
  // the near plane is at 0.
  d.Field("nearClipPlane", &Camera::nearClipPlane).Range(0.001, 1e6);
  d.Field("farClipPlane", &Camera::farClipPlane).Range(0.001, 1e6);
}

}  // namespace

// Each engine module adds its registration call here (one line each).
void RegisterEngineComponents(ComponentRegistry& registry) {
  // On a repeat call Register finds the type and returns it without running DescribeCamera, so no
  // field is added twice.
  registry.Register<Camera>("Camera", &DescribeCamera);
  RegisterUiContent(registry);
  RegisterInputContent(registry);
  RegisterTweenContent(registry);
  RegisterGraphicsContent(registry);
  RegisterAudioContent(registry);
  RegisterPhysicsContent(registry);
}

}  // namespace engine
