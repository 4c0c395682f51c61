#pragma once
/// BoxCollider: a box in its object's local space (centre and size, scaled and rotated with
/// the transform). Solid contacts use the box as it is turned; trigger overlaps, queries and
/// ray casts use the axis-aligned world box that bounds it (WorldShape.h).

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class TypeDescriptor;

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  const char* TypeName() const override { return "BoxCollider"; }

  ShapeValue<glm::vec3> center{glm::vec3(0.f)};  ///< local units, from the object's origin
  ShapeValue<glm::vec3> size{glm::vec3(1.f)};    ///< local units, full edge lengths

  /// Declares the fields content files set (PhysicsContent.cpp).
  static void Describe(TypeDescriptor<BoxCollider>& d);

  ColliderShape Shape() const override { return ColliderShape::Box; }
  WorldShape ShapeFor(const WorldPose& pose) const override;
  ShapeInputs Inputs() const final { return {center.Get(), size.Get()}; }
};

}  // namespace engine
