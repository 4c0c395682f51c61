#pragma once
/// MeshRenderer: draws one primitive shape at its object's transform with a material.
/// The renderer only reads it. Every shape is unit-sized and centred on the object:
///   Box       1 x 1 x 1
///   Sphere    1 across
///   Cylinder  1 across, 1 tall, along local +y
///   Capsule   1 across, 2 tall (hemispherical ends), along local +y
///   Plane     1 x 1 in the local xz plane, facing +y
///   Quad      1 x 1 in the local xy plane, facing -z (towards a camera looking along +z)
/// The transform's scale sizes it. A disabled renderer (or one on an inactive object) is not
/// drawn.

#include <memory>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"

namespace engine {

template <class T>
class TypeDescriptor;

/// The primitive shapes the renderer knows.
enum class MeshKind { Box, Plane, Cylinder, Sphere, Quad, Capsule };

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  const char* TypeName() const override { return "MeshRenderer"; }
  /// Declares the fields content files set (engine/graphics/GraphicsContent.cpp).
  static void Describe(TypeDescriptor<MeshRenderer>& d);

  MeshKind mesh = MeshKind::Box;
  /// Casts a shadow onto the surfaces below it.
  bool castShadow = true;
  /// Draws a soft round shadow on the ground under the object instead of a cast one (cheap,
  /// and it reads well for small moving things on a phone).
  bool blobShadow = false;
  /// How dark that soft shadow is, 0..1 of a full one: small floating things (a coin) cast
  /// a faint one, so a row of them does not read as dark smudges on the road.
  float blobStrength = 1.f;

  /// The material it draws with; never null (the library default when none was set).
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  /// Draws with `material` (shared); null means the library default.
  void SetMaterial(std::shared_ptr<Material> material);
  /// A copy of the current material owned by this renderer alone, made on the first call,
  /// so that changing it (a flash, a fade) shows on this object only.
  Material& MaterialInstance();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;  // material_ is this renderer's own copy
};

}  // namespace engine
