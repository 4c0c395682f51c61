// The primitive shapes' geometry: the sizes MeshRenderer promises, outward normals, and
// triangles wound counter-clockwise seen from outside (which culling relies on).

#include "render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

using engine::MeshKind;

// The enum value is the index, so the names must follow the order in which MeshKind declares its
// kinds, and a new kind needs its name here.
const char* Name(MeshKind kind) {
  static const char* const kNames[] = {"Box", "Plane", "Cylinder", "Sphere", "Quad", "Capsule"};
  return kNames[static_cast<int>(kind)];
}

struct Expected {
  MeshKind kind;
  glm::vec3 half;  // half size of the bounding box
};

// The loops below cover the kinds listed here. Plane has no thickness in y and Quad none in z;
// Capsule is two units tall.
const Expected kShapes[] = {
    {MeshKind::Box, {0.5f, 0.5f, 0.5f}},      {MeshKind::Plane, {0.5f, 0.f, 0.5f}},
    {MeshKind::Cylinder, {0.5f, 0.5f, 0.5f}}, {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Quad, {0.5f, 0.5f, 0.f}},      {MeshKind::Capsule, {0.5f, 1.f, 0.5f}},
};

// Checking both ends against plus and minus the half size also proves that the shape is centred on
// the origin.
TEST(PrimitiveMesh, EveryShapeHasTheUnitSizeItsRendererPromises) {
  for (const Expected& e : kShapes) {
    const render::PrimitiveMesh mesh = render::BuildPrimitiveMesh(e.kind);
    ASSERT_FALSE(mesh.indices.empty()) << Name(e.kind);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const render::MeshVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], e.half[axis], 1e-4f) << Name(e.kind) << " axis " << axis;
      EXPECT_NEAR(lo[axis], -e.half[axis], 1e-4f) << Name(e.kind) << " axis " << axis;
    }
    for (uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
  }
}

TEST(PrimitiveMesh, TrianglesWindCounterClockwiseAroundOutwardNormals) {
  for (const Expected& e : kShapes) {
    const render::PrimitiveMesh mesh = render::BuildPrimitiveMesh(e.kind);
    int checked = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const render::MeshVertex& a = mesh.vertices[mesh.indices[t]];
      const render::MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
      const render::MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // The cross product's length is twice the area; near zero it has no usable direction to
      // compare.
      if (glm::length(face) < 1e-7f) continue;  // the poles' slivers
      // Left unnormalised, since the checks need the sign alone.
      const glm::vec3 normal = a.normal + b.normal + c.normal;
      EXPECT_GT(glm::dot(face, normal), 0.f) << Name(e.kind) << " triangle " << t / 3;
      // Outward: away from the centre line of round shapes, away from the centre otherwise.
      const glm::vec3 centre = (a.position + b.position + c.position) / 3.f;
      // Flat shapes pass through the origin, so their centres are at right angles to the normal
      // and the product would be 0, not above it.
      if (e.kind != MeshKind::Plane && e.kind != MeshKind::Quad) {
        glm::vec3 inside(0.f);
        // Measures from the nearest point of the core segment: a centre at y = 0.9 is compared
        // with 0.5, one at 0.2 with the axis at its own height.
        if (e.kind == MeshKind::Capsule) inside.y = glm::clamp(centre.y, -0.5f, 0.5f);
        EXPECT_GT(glm::dot(normal, centre - inside), 0.f) << Name(e.kind);
      }
      ++checked;
    }
    // Fails if every triangle was skipped as a sliver, which would otherwise pass unnoticed.
    EXPECT_GT(checked, 0) << Name(e.kind);
  }
}

// Compares exactly, without a tolerance, so these normals must carry no rounding.
TEST(PrimitiveMesh, FlatShapesFaceTheWayTheirRendererSays) {
  // Plane faces +y; Quad faces -z, towards a camera looking along +z.
  for (const render::MeshVertex& v : render::BuildPrimitiveMesh(MeshKind::Plane).vertices)
    EXPECT_EQ(v.normal, glm::vec3(0.f, 1.f, 0.f));
  for (const render::MeshVertex& v : render::BuildPrimitiveMesh(MeshKind::Quad).vertices)
    EXPECT_EQ(v.normal, glm::vec3(0.f, 0.f, -1.f));
}

// ASSERT ends the test at the first bad normal instead of reporting one failure per vertex.
TEST(PrimitiveMesh, NormalsAreUnitLength) {
  for (const Expected& e : kShapes)
    for (const render::MeshVertex& v : render::BuildPrimitiveMesh(e.kind).vertices)
      ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << Name(e.kind);
}

}  // namespace
