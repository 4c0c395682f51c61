#pragma once
/// TweenState: the record of one tween inside the tween manager. Internal to the tween
/// module; game code holds a TweenHandle instead.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class Transform;

/// What a tween drives.
enum class TweenKind : uint8_t {
  Callback,        ///< nothing: a delay that ends in its completion
  WorldPosition,   ///< the transform's world position
  LocalPosition,   ///< the transform's local position
  LocalRotation,   ///< the transform's local rotation, by Euler angles
  LocalScale,      ///< the transform's local scale
  LocalScaleAxis,  ///< one component (axis 0, 1, 2) of the local scale
  Path,            ///< the transform's world position along a poly-line
  Custom,          ///< a value read and written through a getter and a setter
};

struct TweenState {
  // Slot bookkeeping.
  uint32_t generation = 0;  ///< bumped each time the slot is freed; handles compare it
  bool live = false;
  uint64_t bornPass = 0;  ///< the advance pass it was created in (it skips that pass)

  // What it drives.
  TweenKind kind = TweenKind::Callback;
  bool hasTarget = false;  ///< a target was given: the tween ends with it
  Ref<Object> target;
  Ref<GameObject> host;            ///< object whose deactivation stops the tween
  Transform* transform = nullptr;  ///< the target, for the transform kinds
  int axis = 0;
  RotateMode rotateMode = RotateMode::Shortest;
  std::function<glm::vec4()> getter;  ///< Custom: reads the start value (empty: fixedFrom)
  std::function<void(const glm::vec4&)> setter;
  std::vector<glm::vec3> path;      ///< Path: world points; [0] is set when it begins
  std::vector<float> pathDistance;  ///< Path: distance from path[0] to each point

  // Values. Rotation tweens hold Euler degrees (Beyond360) or quaternions as (x, y, z, w)
  // (Shortest) in from/to.
  glm::vec4 endValue{0.f};  ///< as asked: the end value, or the change when relative
  glm::vec4 fixedFrom{0.f};
  bool hasFixedFrom = false;
  bool relative = false;
  bool begun = false;  ///< start value read (the delay is over)
  glm::vec4 from{0.f};
  glm::vec4 to{0.f};
  double appliedElapsed = -1.0;  ///< elapsed time of the last value written

  // Timing.
  float duration = 0.f;  ///< seconds per loop
  float delay = 0.f;     ///< seconds before it begins
  int loops = 1;         ///< -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  double bornTime = 0.0;          ///< scaled seconds since start, at creation
  double bornUnscaledTime = 0.0;  ///< real seconds since start, at creation

  std::function<void()> onComplete;
};

}  // namespace engine
