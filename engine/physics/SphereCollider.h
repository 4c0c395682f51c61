#pragma once
/// SphereCollider: a sphere in its object's local space; its world radius is the radius times
/// the largest axis of the object's world scale.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class TypeDescriptor;

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  const char* TypeName() const override { return "SphereCollider"; }

  ShapeValue<glm::vec3> center{glm::vec3(0.f)};  ///< local units, from the object's origin
  ShapeValue<float> radius{0.5f};                ///< local units

  /// Declares the fields content files set (PhysicsContent.cpp).
  static void Describe(TypeDescriptor<SphereCollider>& d);

  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  WorldShape ShapeFor(const WorldPose& pose) const override;
  ShapeInputs Inputs() const final { return {center.Get(), glm::vec3(radius.Get(), 0.f, 0.f)}; }
};

}  // namespace engine
