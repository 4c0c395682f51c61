#pragma once
/// ContactManifold: how two shapes meet, as the narrow phase finds it: one normal and up to
/// four points (a box lying on a face meets the floor at the corners of that face). Internal to
/// the physics module.

#include <glm/glm.hpp>

namespace engine {

/// One point where two shapes meet.
struct ContactPoint {
  glm::vec3 point{0.f};    ///< world point between them
  float separation = 0.f;  ///< distance along the normal; negative when they overlap
};

struct ContactManifold {
  static constexpr int kMaxPoints = 4;
  glm::vec3 normal{0.f, 1.f, 0.f};  ///< unit, pointing from the first shape to the second
  int count = 0;
  ContactPoint points[kMaxPoints];

  void Add(const glm::vec3& point, float separation) { points[count++] = {point, separation}; }

  /// Makes the points one, in their middle, as close as the closest: for bodies that do not
  /// turn, the same contact (their solve sees only the closest gap) at a quarter of the cost.
  void MergeToOne() {
    if (count <= 1) return;
    glm::vec3 sum = points[0].point;
    float closest = points[0].separation;
    for (int i = 1; i < count; ++i) {
      sum += points[i].point;
      closest = closest < points[i].separation ? closest : points[i].separation;
    }
    points[0] = {sum / static_cast<float>(count), closest};
    count = 1;
  }
};

}  // namespace engine
