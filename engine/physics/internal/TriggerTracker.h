#pragma once
/// TriggerTracker: remembers which trigger pairs touch, turns each step's overlaps into
/// enter, stay and exit events and delivers them to the components. Internal to the physics
/// module.
///
/// Each step's events go out in three passes (enters, then stays, then exits), each pass in
/// pair order (the lower creation id of the two colliders, then the higher). A pair gets its
/// enter on the first step it overlaps, a stay on every later step, an exit on the first step
/// it no longer does. When a collider leaves the world (disabled, deactivated, destroyed) its
/// pairs end at once: the exits are delivered there and then, while both colliders still
/// exist, to the sides that are still live. A side that has not heard a pair's enter (a
/// handler ended the pair earlier in the same dispatch) does not hear its exit either.
///
/// A side is the collider's object and, when the collider sits on a child of its body, the
/// body's object too; each receives the hook on every one of its components, in order.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;

class TriggerTracker {
 public:
  /// Starts collecting the overlaps of a step.
  void BeginStep();
  /// A pair overlapping at the end of the step: `lo` has the lower creation id; `loBody` and
  /// `hiBody` are their bodies' objects when those differ from the colliders' own objects.
  void AddOverlap(Collider& lo, Collider& hi, GameObject* loBody, GameObject* hiBody);
  /// Compares with the previous step and delivers the events.
  void DispatchStep();
  /// Ends every pair of `collider` (which has just left the world) with exits, at once.
  void RemoveCollider(const Collider& collider);

  /// Pairs touching after the last step.
  size_t TouchingCount() const { return touching_.size(); }

 private:
  enum class Kind : uint8_t { Enter, Stay, Exit };

  struct Pair {
    uint64_t loId = 0;
    uint64_t hiId = 0;
    Ref<Collider> lo;
    Ref<Collider> hi;
    Ref<GameObject> loBody;  // empty when the body is the collider's own object (or none)
    Ref<GameObject> hiBody;
    uint8_t heard = 0;  // sides told of the enter (kLoSide, kHiSide): they get the exit
    bool operator<(const Pair& o) const { return loId != o.loId ? loId < o.loId : hiId < o.hiId; }
    bool SameAs(const Pair& o) const { return loId == o.loId && hiId == o.hiId; }
  };
  struct Event {
    Kind kind;
    Pair pair;
  };

  Pair* FindTouching(uint64_t loId, uint64_t hiId);
  static constexpr uint8_t kLoSide = 1;
  static constexpr uint8_t kHiSide = 2;
  static constexpr uint8_t kBothSides = kLoSide | kHiSide;

  static void Deliver(Kind kind, const Pair& pair, uint8_t sides);
  static void DeliverToObject(Kind kind, const Ref<GameObject>& receiver, const Ref<Collider>& self,
                              const Ref<Collider>& other);

  std::vector<Pair> touching_;  // sorted
  std::vector<Pair> current_;   // this step's overlaps, then sorted
  std::vector<Event> events_;
};

}  // namespace engine
