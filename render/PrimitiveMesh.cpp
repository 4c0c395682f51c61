#include "render/PrimitiveMesh.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace render {
namespace {

constexpr int kRoundSegments = 28;  // around a cylinder, sphere or capsule
constexpr int kSphereRings = 16;    // pole to pole
constexpr int kCapRings = 8;        // per hemisphere of a capsule

uint16_t Add(PrimitiveMesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<uint16_t>(m.vertices.size() - 1);
}

void Triangle(PrimitiveMesh& m, uint16_t a, uint16_t b, uint16_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat four-cornered face: `origin` is a corner, `u` and `v` its edges; the face looks
// along cross(u, v), and `v` is the picture's up. Texture rows run top first (t = 0 at the
// top), and the camera mirrors x (engine/graphics/Camera.cpp), so seen from outside `u`
// runs from the picture's right to its left: the picture reads the right way round.
void Face(PrimitiveMesh& m, const glm::vec3& origin, const glm::vec3& u, const glm::vec3& v) {
  const glm::vec3 n = glm::normalize(glm::cross(u, v));
  uint16_t a = Add(m, origin, n, {1, 1});
  uint16_t b = Add(m, origin + u, n, {0, 1});
  uint16_t c = Add(m, origin + u + v, n, {0, 0});
  uint16_t d = Add(m, origin + v, n, {1, 0});
  Triangle(m, a, b, c);
  Triangle(m, a, c, d);
}

PrimitiveMesh Box() {
  PrimitiveMesh m;
  const float h = 0.5f;
  Face(m, {h, -h, h}, {0, 0, -1}, {0, 1, 0});   // +x
  Face(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0});  // -x
  Face(m, {-h, h, h}, {1, 0, 0}, {0, 0, -1});   // +y
  Face(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1});  // -y
  Face(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0});   // +z
  Face(m, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0});  // -z
  return m;
}

// A ring of vertices at height y with the given radius and normal tilt (the y part of the
// normal before normalising), closing the seam with a duplicate vertex for the texture.
uint16_t Ring(PrimitiveMesh& m, float y, float radius, float normalY, float radialNormal, float v) {
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  for (int i = 0; i <= kRoundSegments; ++i) {
    const float a = glm::two_pi<float>() * i / kRoundSegments;
    const glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
    glm::vec3 n = dir * radialNormal + glm::vec3(0, normalY, 0);
    n = glm::length(n) > 0.f ? glm::normalize(n) : glm::vec3(0, normalY >= 0 ? 1 : -1, 0);
    // Mirrored and top first, as Face explains.
    Add(m, dir * radius + glm::vec3(0, y, 0), n,
        {1.f - static_cast<float>(i) / kRoundSegments, 1.f - v});
  }
  return first;
}

// Joins two rings of kRoundSegments + 1 vertices, `lower` below `upper`.
void JoinRings(PrimitiveMesh& m, uint16_t lower, uint16_t upper) {
  for (int i = 0; i < kRoundSegments; ++i) {
    const uint16_t a = static_cast<uint16_t>(lower + i), b = static_cast<uint16_t>(lower + i + 1);
    const uint16_t c = static_cast<uint16_t>(upper + i + 1), d = static_cast<uint16_t>(upper + i);
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(PrimitiveMesh& m, float y, float radius, float facing) {
  const glm::vec3 n(0, facing, 0);
  const uint16_t centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  for (int i = 0; i <= kRoundSegments; ++i) {
    const float a = glm::two_pi<float>() * i / kRoundSegments;
    const float s = std::sin(a), c = std::cos(a);
    Add(m, {s * radius, y, c * radius}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
  }
  for (int i = 0; i < kRoundSegments; ++i) {
    const uint16_t a = static_cast<uint16_t>(first + i), b = static_cast<uint16_t>(first + i + 1);
    if (facing > 0)
      Triangle(m, centre, a, b);
    else
      Triangle(m, centre, b, a);
  }
}

PrimitiveMesh Cylinder() {
  PrimitiveMesh m;
  const uint16_t bottom = Ring(m, -0.5f, 0.5f, 0.f, 1.f, 0.f);
  const uint16_t top = Ring(m, 0.5f, 0.5f, 0.f, 1.f, 1.f);
  JoinRings(m, bottom, top);
  Cap(m, 0.5f, 0.5f, 1.f);
  Cap(m, -0.5f, 0.5f, -1.f);
  return m;
}

// Rings of a sphere of `radius` centred at `centreY`, from latitude `fromAngle` to `toAngle`
// (radians, -pi/2 at the bottom pole), joined to each other; returns the last ring.
uint16_t SphereBand(PrimitiveMesh& m, float centreY, float radius, float fromAngle, float toAngle,
                    int rings, float vFrom, float vTo, bool joinToPrevious, uint16_t previous) {
  uint16_t last = previous;
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / rings;
    const float lat = fromAngle + (toAngle - fromAngle) * t;
    const float ringRadius = radius * std::cos(lat);
    const float y = centreY + radius * std::sin(lat);
    const uint16_t ring =
        Ring(m, y, ringRadius, std::sin(lat), std::cos(lat), vFrom + (vTo - vFrom) * t);
    if (r > 0 || joinToPrevious) JoinRings(m, last, ring);
    last = ring;
  }
  return last;
}

PrimitiveMesh Sphere() {
  PrimitiveMesh m;
  const float half = glm::half_pi<float>();
  SphereBand(m, 0.f, 0.5f, -half, half, kSphereRings, 0.f, 1.f, false, 0);
  return m;
}

PrimitiveMesh Capsule() {
  PrimitiveMesh m;
  const float half = glm::half_pi<float>();
  // Bottom hemisphere; the top one's first ring, joined to the bottom one's last, makes the
  // straight middle.
  uint16_t last = SphereBand(m, -0.5f, 0.5f, -half, 0.f, kCapRings, 0.f, 0.25f, false, 0);
  last = SphereBand(m, 0.5f, 0.5f, 0.f, half, kCapRings, 0.75f, 1.f, true, last);
  return m;
}

PrimitiveMesh Plane() {
  PrimitiveMesh m;
  Face(m, {0.5f, 0.f, -0.5f}, {-1, 0, 0}, {0, 0, 1});  // the picture's up along +z
  return m;
}

PrimitiveMesh Quad() {
  PrimitiveMesh m;
  // Faces -z: seen from a camera at -z looking along +z.
  Face(m, {0.5f, -0.5f, 0.f}, {-1, 0, 0}, {0, 1, 0});
  return m;
}

}  // namespace

PrimitiveMesh BuildPrimitiveMesh(engine::MeshKind kind) {
  switch (kind) {
    case engine::MeshKind::Box:
      return Box();
    case engine::MeshKind::Plane:
      return Plane();
    case engine::MeshKind::Cylinder:
      return Cylinder();
    case engine::MeshKind::Sphere:
      return Sphere();
    case engine::MeshKind::Quad:
      return Quad();
    case engine::MeshKind::Capsule:
      return Capsule();
  }
  return Box();
}

}  // namespace render
