#pragma once
/// PointerRouter: delivers pointer presses, drags and releases to the widgets under them,
/// and keeps which input field has the keyboard. The input system calls it with the
/// frame's queued events; tests may call it directly.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class InputField;
class UiSystem;

class PointerRouter {
 public:
  explicit PointerRouter(UiSystem& ui);

  /// What a press landed on.
  struct PressResult {
    GameObject* hit = nullptr;     ///< topmost raycast target under it (null: none)
    GameObject* target = nullptr;  ///< the object whose pointer handlers got the press
  };

  /// Pointer `id` went down at `screenPoint` (pixels, origin bottom-left).
  PressResult PointerDown(int id, const glm::vec2& screenPoint);
  /// Pointer `id` moved (drags go to its press target).
  void PointerMove(int id, const glm::vec2& screenPoint);
  /// Pointer `id` was released: release, then click when over the press target.
  void PointerUp(int id, const glm::vec2& screenPoint);

  /// The object pointer `id` is pressing, or nullptr.
  GameObject* PressTarget(int id) const;

  /// The object that gets a press on `hit`: `hit` or its first ancestor with an enabled
  /// IPointerHandler component; nullptr when there is none.
  static GameObject* HandlerFor(GameObject* hit);

  // Keyboard focus.
  InputField* Focused() const { return focused_.Get(); }
  /// Gives `field` the keyboard, ending the edit of the field that had it.
  void SetFocus(InputField* field);
  /// Forgets `field` if it has the keyboard (it ends its own edit).
  void ClearFocus(InputField* field);
  /// Typed characters, Backspace and Enter go to the focused field, if any.
  void TypeText(std::string_view utf8);
  void Backspace();
  void Submit();

 private:
  struct Press {
    int id = 0;
    Ref<GameObject> target;
    glm::vec2 pressPosition{0.f};
    glm::vec2 position{0.f};
  };
  Press* Find(int id);

  UiSystem& ui_;
  std::vector<Press> presses_;
  Ref<InputField> focused_;
};

}  // namespace engine
