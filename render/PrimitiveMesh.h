#pragma once
/// PrimitiveMesh: the geometry of the engine's primitive shapes (engine::MeshKind), built on
/// the CPU once and uploaded by the scene renderer. Every shape is unit-sized and centred on
/// its origin exactly as engine/graphics/MeshRenderer.h describes. Triangles wind
/// counter-clockwise seen from outside (the side the normal points to).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/MeshRenderer.h"

namespace render {

/// One corner of a mesh.
struct MeshVertex {
  glm::vec3 position{0.f};  ///< object units
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
};

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  ///< three per triangle
};

/// The geometry of `kind`.
PrimitiveMesh BuildPrimitiveMesh(engine::MeshKind kind);

/// Every mesh kind, in the order of the enumeration.
inline constexpr engine::MeshKind kAllMeshKinds[] = {
    engine::MeshKind::Box,    engine::MeshKind::Plane, engine::MeshKind::Cylinder,
    engine::MeshKind::Sphere, engine::MeshKind::Quad,  engine::MeshKind::Capsule};
inline constexpr int kMeshKindCount = 6;

}  // namespace render
