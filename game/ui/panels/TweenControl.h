#pragma once
/// TweenControl: a decorative widget's entrance. Each time its object becomes active it either
/// slides in from `start` to where the template placed it (move, game time) or, after
/// `delayTime` game seconds at zero size, grows from `start` to the size the template gave it
/// (scale, real time). `_DoMove` slides a move widget on to `end`.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
template <class T>
class TypeDescriptor;
}  // namespace engine

namespace stackrunner {

/// Which entrance a TweenControl plays.
enum class TypeTween : int {
  move = 0,   ///< slide in from `start`
  scale = 1,  ///< grow from `start` after a delay
};

class TweenControl : public engine::Component {
 public:
  const char* TypeName() const override { return "TweenControl"; }

  // --- editor data, in declaration order ---
  /// Which entrance; content files write it "tweenType" (their "type" names the component).
  TypeTween type = TypeTween::move;
  float time = 0.3f;      ///< seconds of the slide or the growth
  float delayTime = 0.f;  ///< game seconds at zero size before the growth (scale only)
  engine::Ease ease = engine::Ease::OutQuad;
  glm::vec3 start{0.f};  ///< move: local position to slide in from; scale: size to grow from
  glm::vec3 end{0.f};    ///< move: local position _DoMove slides to

  /// Slides the local position to `end` over `time` (move only; game time).
  void _DoMove();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<TweenControl>& d);

  /// Plays the entrance.
  void OnEnable() override;

 private:
  // The resting pose the entrance ends on, kept while it runs: an object deactivated in the
  // middle (which stops its tweens) starts the next entrance towards that pose, not towards
  // wherever the interrupted one left it.
  bool entering_ = false;
  glm::vec3 rest_{0.f};
  engine::TweenHandle step_;
};

}  // namespace stackrunner
