#pragma once
/// TransformWatch: the transforms that changed since a system last asked, for a system that
/// keeps what it read of some transforms (the physics keeps its colliders' shapes) and wants
/// to look again at only what moved instead of every transform it knows.
///
/// A system puts a mark on the transforms it keeps something of (Watch). A transform is
/// watched while a mark lies on it or on a transform below it: a change of its local values
/// or of its parent (anything that takes a new change stamp) lists it, once until the next
/// TakeChanged. Marks follow re-parenting. Whatever changed below a listed transform is for
/// the system to find (the marked transforms under it: WatchedBelow, OwnMarks).
///
/// A transform that is destroyed leaves the list. The watch must outlive the marks on it:
/// its system removes them all (Unwatch) before the watch goes.

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

class TransformWatch {
 public:
  TransformWatch() = default;
  ~TransformWatch();
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;

  /// One more mark on `t` (a transform may carry several: a collider and a body).
  void Watch(Transform& t);
  /// Takes one mark off `t`.
  void Unwatch(Transform& t);
  /// Moves the transforms changed since the last call to `out` (cleared first), each once,
  /// in the order of their first change.
  void TakeChanged(std::vector<Transform*>& out);

  /// Marks on `t` or below it.
  static uint32_t WatchedBelow(const Transform& t);
  /// Marks on `t` itself.
  static uint32_t OwnMarks(const Transform& t);

 private:
  friend class Transform;
  std::vector<Transform*> changed_;
};

}  // namespace engine
