/*
 * Ties the physics components to the content system, so that their fields can be read and written
 * by name. Each Describe lists one component's fields, and RegisterPhysicsContent makes the
 * constraint names and the three component types known to the registry. Shape values pass through
 * ShapeField, and a body's constraints travel as a list: Split on reading, Join on writing.
 */
#include "engine/physics/PhysicsContent.h"

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

using Flags = std::vector<RigidbodyConstraints>;

// The flags as the shortest list of names: whole groups where a group is complete.
Flags Split(RigidbodyConstraints c) {
  using RC = RigidbodyConstraints;
  // Tested first, since the groups below would give a fully frozen body several names instead of
  // one.
  if (c == RC::FreezeAll) return {RC::FreezeAll};
  Flags out;
  auto group = [&](RC whole, std::initializer_list<RC> axes) {
    if (HasAll(c, whole)) {
      out.push_back(whole);
      // Without this return the group's axes, all contained in c, would be listed as well.
      return;
    }
    for (RC axis : axes)
      if (HasAll(c, axis)) out.push_back(axis);
  };
  // The fixed order gives equal flags equal lists: all three position axes with rotation Y become
  // FreezePosition, FreezeRotationY.
  group(RC::FreezePosition, {RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ});
  group(RC::FreezeRotation, {RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ});
  return out;
}

// Flags are or-ed, so order, repeats and a group listed beside its own axis do not matter; an
// empty list gives None.
RigidbodyConstraints Join(const Flags& flags) {
  RigidbodyConstraints c = RigidbodyConstraints::None;
  for (RigidbodyConstraints f : flags) c = c | f;
  return c;
}

// A ShapeValue field, read and written as its value.
template <class T, class V, class B>
FieldInfo& ShapeField(TypeDescriptor<T>& d, const char* name, ShapeValue<V> B::*member) {
  // Writing assigns to the ShapeValue itself, so PhysicsWorld can notice it through
  // ShapeValueWrites. B is deduced apart from T because isTrigger belongs to the base Collider.
  return d.template Property<V>(
      name, [member](const T& t) { return (t.*member).Get(); },
      [member](T& t, V v) { t.*member = v; });
}

}  // namespace

void BoxCollider::Describe(TypeDescriptor<BoxCollider>& d) {
  ShapeField(d, "isTrigger", &Collider::isTrigger);
  ShapeField(d, "center", &BoxCollider::center);
  ShapeField(d, "size", &BoxCollider::size);
}

void SphereCollider::Describe(TypeDescriptor<SphereCollider>& d) {
  ShapeField(d, "isTrigger", &Collider::isTrigger);
  ShapeField(d, "center", &SphereCollider::center);
  ShapeField(d, "radius", &SphereCollider::radius).Range(0.0, 1e6);
}

void Rigidbody::Describe(TypeDescriptor<Rigidbody>& d) {
  // The step divides by the simulated mass, so this range starts above zero; zero drag merely
  // leaves a damping factor of 1.
  d.Field("mass", &Rigidbody::mass).Range(1e-4, 1e6);
  d.Field("drag", &Rigidbody::drag).Range(0.0, 1e4);
  d.Field("angularDrag", &Rigidbody::angularDrag).Range(0.0, 1e4);
  d.Field("useGravity", &Rigidbody::useGravity);
  ShapeField(d, "isKinematic", &Rigidbody::isKinematic);
  d.Property<Flags>(
      "constraints", [](const Rigidbody& r) { return Split(r.constraints); },
      [](Rigidbody& r, Flags flags) { r.constraints = Join(flags); });
}

void RegisterPhysicsContent(ComponentRegistry& registry) {
  using RC = RigidbodyConstraints;
  registry.RegisterEnum<RC>("RigidbodyConstraints", {{"None", RC::None},
                                                     {"FreezePositionX", RC::FreezePositionX},
                                                     {"FreezePositionY", RC::FreezePositionY},
                                                     {"FreezePositionZ", RC::FreezePositionZ},
                                                     {"FreezeRotationX", RC::FreezeRotationX},
                                                     {"FreezeRotationY", RC::FreezeRotationY},
                                                     {"FreezeRotationZ", RC::FreezeRotationZ},
                                                     {"FreezePosition", RC::FreezePosition},
                                                     {"FreezeRotation", RC::FreezeRotation},
                                                     {"FreezeAll", RC::FreezeAll}});
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
