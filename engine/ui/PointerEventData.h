#pragma once
/// PointerEventData: what a widget is told about one pointer (mouse or finger) event.

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.f};       ///< screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.f};  ///< where this press began, screen pixels
  glm::vec2 delta{0.f};          ///< movement since this pointer's last event, pixels
  /// The object that received the press (the handler object); null once it is destroyed.
  GameObject* pressTarget = nullptr;
  /// The topmost raycast target under the pointer for this event (null: none, or not
  /// looked up for a drag).
  GameObject* hitObject = nullptr;
};

}  // namespace engine
