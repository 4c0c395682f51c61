#pragma once
/// CoinEffect: the coin flight of the win panel. The first time its object becomes active,
/// every coin appears at `startPos`, bursts out to the place the layout gave it (0.5 s) and
/// then flies on to `TargetPos` (0.5 to 0.7 s, drawn per coin), where it is hidden; all in
/// real time. Showing the object again later does not replay the flight. The coins,
/// `startPos` and `TargetPos` share one parent: local positions are copied between them.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace stackrunner {

class CoinEffect : public engine::Component {
 public:
  const char* TypeName() const override { return "CoinEffect"; }

  /// Seconds of the burst to each coin's place.
  static constexpr float kBurstSeconds = 0.5f;
  /// Range of the seconds of the flight to the target.
  static constexpr float kFlyMinSeconds = 0.5f;
  static constexpr float kFlyMaxSeconds = 0.7f;

  // --- editor data ---
  /// Where the coins end their flight.
  engine::Ref<engine::GameObject> TargetPos;
  /// The coin images; each one's layout position is the point it bursts out to.
  std::vector<engine::Ref<engine::GameObject>> Coins;
  /// Where all coins appear.
  engine::Ref<engine::Transform> startPos;

  /// Runs the flight of one coin.
  void MoveCoin(engine::GameObject* g);
  /// A world position as a point local to `canvasRect` (layout units), through the main
  /// camera; (0, 0) when there is no main camera or no canvas.
  static glm::vec2 WorldToCanvasPosition(engine::RectTransform* canvasRect,
                                         const glm::vec3& position);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<CoinEffect>& d);

  /// The first activation: MoveCoin for every coin, in array order.
  void Start() override;
};

}  // namespace stackrunner
