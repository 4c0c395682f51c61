/*
 * Answers overlap tests, contact searches and raycasts for boxes and spheres without keeping state
 * between calls. FindContact chooses a routine by the kinds of the pair: two boxes with at least
 * one turned go to OrientedBoxContact, which fills the manifold itself, while other pairs yield
 * one ContactGeometry that OnePoint copies into the manifold. Contact normals leave here pointing
 * from the first shape to the second. Only the contact search follows a box's rotation; the
 * overlap tests and the raycast read its axis-aligned `box`.
 */
#include "engine/physics/internal/ShapeQueries.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/internal/OrientedBoxContact.h"

namespace engine {
namespace {

glm::vec3 Axis(int k, float sign) {
  glm::vec3 n(0.f);
  n[k] = sign;
  return n;
}

// Closest point of `box` to `p`.
glm::vec3 ClosestPoint(const Aabb& box, const glm::vec3& p) {
  return glm::clamp(p, box.min, box.max);
}

// One contact point and its normal.
struct ContactGeometry {
  glm::vec3 normal{0.f, 1.f, 0.f};
  float separation = 0.f;
  glm::vec3 point{0.f};
};

// How a sphere meets a box: the normal points from the box to the sphere.
ContactGeometry SphereBoxContact(const glm::vec3& c, float r, const Aabb& box) {
  ContactGeometry g;
  const glm::vec3 q = ClosestPoint(box, c);
  const glm::vec3 d = c - q;
  const float dist2 = glm::dot(d, d);
  // A centre inside the box or on its surface is its own closest point, so the distance is zero
  // and gives no direction to divide by.
  if (dist2 > 0.f) {
    const float dist = std::sqrt(dist2);
    g.normal = d / dist;
    g.separation = dist - r;
    g.point = q;
    return g;
  }
  // Centre inside the box: leave through the nearest face (y first on ties: resting is vertical).
  static constexpr int kOrder[3] = {1, 0, 2};
  float best = std::numeric_limits<float>::max();
  for (int k : kOrder) {
    const float toMin = c[k] - box.min[k];
    const float toMax = box.max[k] - c[k];
    if (toMax < best) {
      best = toMax;
      g.normal = Axis(k, 1.f);
    }
    if (toMin < best) {
      best = toMin;
      g.normal = Axis(k, -1.f);
    }
  }
  // The sphere has to travel to the face and then a full radius beyond it: a centre 0.1 below the
  // top with radius 0.5 gives -0.6.
  g.separation = -(best + r);
  g.point = c;
  return g;
}

// Fills `out` with a normal from `a` to `b`. A negative overlap is a gap: tops at 1 under bottoms
// at 1.02 give overlap -0.02, separation 0.02 and a contact plane at 1.01.
bool BoxBoxContact(const Aabb& a, const Aabb& b, float margin, ContactGeometry& out) {
  glm::vec3 overlap;
  int apart = 0;
  int apartAxis = -1;
  for (int k = 0; k < 3; ++k) {
    overlap[k] = std::min(a.max[k], b.max[k]) - std::max(a.min[k], b.min[k]);
    if (overlap[k] <= 0.f) {
      ++apart;
      apartAxis = k;
    }
  }
  // Boxes apart or just touching on two axes face each other only across an edge or corner, so
  // they get no contact even within the margin.
  if (apart >= 2) return false;
  int k;
  float face;
  if (apart == 1) {
    k = apartAxis;
    if (b.min[k] >= a.max[k]) {
      out.normal = Axis(k, 1.f);
      out.separation = b.min[k] - a.max[k];
      face = (a.max[k] + b.min[k]) * 0.5f;
    } else {
      out.normal = Axis(k, -1.f);
      out.separation = a.min[k] - b.max[k];
      face = (a.min[k] + b.max[k]) * 0.5f;
    }
  } else {
    // Least penetration; y wins ties so that boxes resting corner on corner push vertically.
    static constexpr int kOrder[3] = {1, 0, 2};
    k = kOrder[0];
    for (int axis : kOrder)
      if (overlap[axis] < overlap[k]) k = axis;
    // Sums of min and max are twice the centres, enough to compare them; equal centres give the
    // positive direction.
    const float ca = a.min[k] + a.max[k];
    const float cb = b.min[k] + b.max[k];
    out.normal = Axis(k, cb >= ca ? 1.f : -1.f);
    out.separation = -overlap[k];
    face = (std::max(a.min[k], b.min[k]) + std::min(a.max[k], b.max[k])) * 0.5f;
  }
  if (out.separation >= margin) return false;
  // On the two other axes the point is the middle of the shared interval, which centres it on the
  // common face area.
  for (int j = 0; j < 3; ++j)
    out.point[j] =
        j == k ? face : (std::max(a.min[j], b.min[j]) + std::min(a.max[j], b.max[j])) * 0.5f;
  return true;
}

// How a sphere meets a box, an oriented one in the box's own frame.
ContactGeometry SphereShapeContact(const glm::vec3& c, float r, const WorldShape& box) {
  if (!box.oriented) return SphereBoxContact(c, r, box.box);
  const glm::mat3 turn = glm::mat3_cast(box.rotation);
  const glm::mat3 back = glm::transpose(turn);
  // A rotation's transpose is its inverse. Turning keeps lengths, so the separation needs no
  // conversion; the normal is only turned back, the point also moved.
  ContactGeometry g = SphereBoxContact(back * (c - box.center), r,
                                       Aabb::FromCenterExtents(glm::vec3(0.f), box.half));
  g.normal = turn * g.normal;
  g.point = box.center + turn * g.point;
  return g;
}

// Overwrites `out` even when the result is false, so callers may read it only after true.
bool OnePoint(const ContactGeometry& g, float margin, ContactManifold& out) {
  out.normal = g.normal;
  out.count = 0;
  out.Add(g.point, g.separation);
  return g.separation < margin;
}

}  // namespace

bool ShapeOverlapsBox(const WorldShape& shape, const Aabb& box) {
  if (!shape.box.Overlaps(box)) return false;
  if (shape.kind == ColliderShape::Box) return true;
  const glm::vec3 d = shape.center - ClosestPoint(box, shape.center);
  // Strict: a sphere that just touches the box does not overlap it.
  return glm::dot(d, d) < shape.radius * shape.radius;
}

bool ShapeOverlapsSphere(const WorldShape& shape, const glm::vec3& center, float radius) {
  if (shape.kind == ColliderShape::Box) {
    const glm::vec3 d = center - ClosestPoint(shape.box, center);
    return glm::dot(d, d) < radius * radius;
  }
  const glm::vec3 d = center - shape.center;
  const float r = radius + shape.radius;
  return glm::dot(d, d) < r * r;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (b.kind == ColliderShape::Box) return ShapeOverlapsBox(a, b.box);
  return ShapeOverlapsSphere(a, b.center, b.radius);
}

bool FindContact(const WorldShape& a, const WorldShape& b, float margin, ContactManifold& out) {
  ContactGeometry g;
  if (a.kind == ColliderShape::Box && b.kind == ColliderShape::Box) {
    if (a.oriented || b.oriented) return OrientedBoxContact(a, b, margin, out);
    return BoxBoxContact(a.box, b.box, margin, g) && OnePoint(g, margin, out);
  }
  if (a.kind == ColliderShape::Sphere && b.kind == ColliderShape::Sphere) {
    const glm::vec3 d = b.center - a.center;
    const float dist2 = glm::dot(d, d);
    const float dist = std::sqrt(dist2);
    g.normal = dist > 0.f ? d / dist : glm::vec3(0.f, 1.f, 0.f);
    g.separation = dist - a.radius - b.radius;
    // Halfway between the two surfaces: radii 1 and centres 1.5 apart give separation -0.5 and a
    // point 0.75 from `a`.
    g.point = a.center + g.normal * (a.radius + g.separation * 0.5f);
  } else if (a.kind == ColliderShape::Sphere) {
    g = SphereShapeContact(a.center, a.radius, b);
    g.normal = -g.normal;  // from the sphere (a) to the box (b)
  } else {
    g = SphereShapeContact(b.center, b.radius, a);
  }
  return OnePoint(g, margin, out);
}

// `direction` must be unit length, as the sphere's quadratic leaves out its squared length.
// `distance` and `normal` are written only on a hit.
bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal) {
  if (shape.kind == ColliderShape::Sphere) {
    const glm::vec3 m = origin - shape.center;
    const float c = glm::dot(m, m) - shape.radius * shape.radius;
    if (c <= 0.f) return false;  // starts inside
    const float b = glm::dot(m, direction);
    const float disc = b * b - c;
    // With the origin outside, a positive `b` means the ray heads away. From 5 units off a radius
    // 1 sphere, head on: c = 24, b = -5, disc = 1, t = 4.
    if (b > 0.f || disc < 0.f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.f || t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(origin + direction * t - shape.center);
    return true;
  }
  float tMin = -std::numeric_limits<float>::max();
  float tMax = std::numeric_limits<float>::max();
  glm::vec3 entryNormal(0.f);
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to this pair of faces never crosses them, so it must already lie between
    // them; skipping the axis also avoids dividing by zero.
    if (std::abs(direction[k]) < 1e-12f) {
      if (origin[k] < shape.box.min[k] || origin[k] > shape.box.max[k]) return false;
      continue;
    }
    const float inv = 1.f / direction[k];
    float t1 = (shape.box.min[k] - origin[k]) * inv;
    float t2 = (shape.box.max[k] - origin[k]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside once it has entered on every axis, so the latest entry counts and its axis
    // gives the normal; on ties the earlier axis keeps it.
    if (t1 > tMin) {
      tMin = t1;
      entryNormal = Axis(k, direction[k] > 0.f ? -1.f : 1.f);
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  if (tMin < 0.f || tMin > maxDistance) return false;  // starts inside, or too far
  distance = tMin;
  normal = entryNormal;
  return true;
}

}  // namespace engine
