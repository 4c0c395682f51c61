#pragma once
/// HandSlide: the hand under "drag to start" on the home layout. It slides from its place
/// `distance` layout units to the left to as far to the right and back, without end, in
/// real time, so it shows the steering gesture. Each activation starts again from its place.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeDescriptor;
}  // namespace engine

namespace stackrunner {

class HandSlide : public engine::Component {
 public:
  const char* TypeName() const override { return "HandSlide"; }

  /// Editor: how far the hand moves to each side, layout units.
  float distance = 160.f;
  /// Editor: seconds for one sweep from one side to the other.
  float sweepSeconds = 0.9f;

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<HandSlide>& d);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec3 home_{0.f};  // the place the layout gave the hand
};

}  // namespace stackrunner
