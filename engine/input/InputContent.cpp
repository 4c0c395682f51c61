/*
 * Ties the joystick's content field names to its members, with ranges on the numeric ones, and
 * registers the component by type name.
 */
#include "engine/input/InputContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FloatingJoystick::Describe(TypeDescriptor<FloatingJoystick>& d) {
  d.Field("deadZone", &FloatingJoystick::deadZone).Range(0.0, 10000.0);
  // Starts at 1, not 0: full deflection is reached at this distance, so zero would leave no
  // travel.
  d.Field("radius", &FloatingJoystick::radius).Range(1.0, 10000.0);
  d.Field("expo", &FloatingJoystick::expo).Range(0.0, 1.0);
  d.Field("background", &FloatingJoystick::background);
  d.Field("handle", &FloatingJoystick::handle);
  d.Field("hideWhenReleased", &FloatingJoystick::hideWhenReleased);
}

void RegisterInputContent(ComponentRegistry& registry) {
  registry.Register<FloatingJoystick>("FloatingJoystick");
}

}  // namespace engine
