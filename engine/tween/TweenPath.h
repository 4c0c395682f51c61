#pragma once
/// TweenPath: a path drawn in the editor as a list of way-points. The path starts at its
/// object's position and runs through every way-point in order; segment i ends at
/// way-point i (segment 0 runs from the object's position to way-point 0). Maps read the
/// segment lengths to measure distances along the track; Tween::MovePath follows a path.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class TweenPath : public Component {
 public:
  const char* TypeName() const override { return "TweenPath"; }

  /// The way-points, world units: world positions, or (with `localSpace`) positions in
  /// this object's local space, which move, turn and scale with it.
  std::vector<glm::vec3> wayPoints;
  bool localSpace = false;

  /// The way-points in world space.
  std::vector<glm::vec3> WorldWayPoints() const;
  /// One length per way-point, in way-point order, world units: entry i is the length of
  /// the segment that ends at way-point i; entry 0 is the distance from this object's
  /// position to way-point 0.
  std::vector<float> SegmentLengths() const;
  /// Sum of the segment lengths, world units.
  float TotalLength() const;

  /// Content fields (for the component registry's TypeDescriptor<TweenPath>): "wayPoints",
  /// a list of [x, y, z], and "localSpace".
  template <class Descriptor>
  static void Describe(Descriptor& d) {
    d.Field("wayPoints", &TweenPath::wayPoints);
    d.Field("localSpace", &TweenPath::localSpace);
  }
};

}  // namespace engine
