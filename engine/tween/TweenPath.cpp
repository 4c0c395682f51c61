/*
 * Computes everything from the current way-points and transform on each call and caches nothing:
 * WorldWayPoints feeds SegmentLengths, which feeds TotalLength.
 */
#include "engine/tween/TweenPath.h"

#include "engine/core/Transform.h"

namespace engine {

std::vector<glm::vec3> TweenPath::WorldWayPoints() const {
  std::vector<glm::vec3> out;
  out.reserve(wayPoints.size());
  const Transform* t = GetTransform();
  for (const glm::vec3& p : wayPoints)
    out.push_back(localSpace && t != nullptr ? t->TransformPoint(p) : p);
  return out;
}

std::vector<float> TweenPath::SegmentLengths() const {
  std::vector<float> lengths;
  lengths.reserve(wayPoints.size());
  const Transform* t = GetTransform();
  glm::vec3 previous = t != nullptr ? t->Position() : glm::vec3(0.f);
  // With the object at x = 0 and world way-points at x = 3 and 7, the lengths are 3 and 4.
  for (const glm::vec3& p : WorldWayPoints()) {
    lengths.push_back(glm::distance(previous, p));
    previous = p;
  }
  return lengths;
}

float TweenPath::TotalLength() const {
  float total = 0.f;
  for (float length : SegmentLengths()) total += length;
  return total;
}

}  // namespace engine
