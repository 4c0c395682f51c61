#pragma once
/// ComponentRole: engine component kinds that are looked up often (every frame, per object),
/// told by a bit on the component instead of a dynamic_cast. Each failed dynamic_cast walks
/// the class hierarchy comparing type names; the interface's layout and its rectangles look
/// for these kinds on every object many times a frame.
///
/// A kind declares itself with
///   static constexpr ComponentRole kRole = ComponentRole::X;  using RoleClass = ThisClass;
/// and `AddRole(kRole)` in its constructor. GetComponent<T> for exactly such a class tests
/// the bit; for its subclasses (RoleClass names the base) it keeps the dynamic_cast.

#include <cstdint>
#include <type_traits>

namespace engine {

enum class ComponentRole : uint8_t {
  None = 0,
  RectTransform = 1,
  CanvasGroup = 2,
  Selectable = 4,  ///< Selectable and its widgets (Button, Slider, InputField)
  Graphic = 8,     ///< Graphic and what draws (Image, Text)
  Canvas = 16,
  Transform = 32,
};

/// A class that declared its own role (not one inherited from a base).
template <class T>
concept RoleComponent = requires {
  T::kRole;
  typename T::RoleClass;
}
&&std::is_same_v<typename T::RoleClass, T>;

}  // namespace engine
