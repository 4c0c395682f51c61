#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/MaterialLibrary.h"

namespace engine {

const char* ToString(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return "Box";
    case MeshKind::Plane:
      return "Plane";
    case MeshKind::Cylinder:
      return "Cylinder";
    case MeshKind::Sphere:
      return "Sphere";
    case MeshKind::Quad:
      return "Quad";
    case MeshKind::Capsule:
      return "Capsule";
  }
  return "Box";
}

MeshRenderer::MeshRenderer() : material_(MaterialLibrary::Shared().Default()) {}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  material_ = material ? std::move(material) : MaterialLibrary::Shared().Default();
  ownsMaterial_ = false;
}

Material& MeshRenderer::MaterialInstance() {
  if (!ownsMaterial_) {
    material_ = material_->Clone();
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::OnEnable() {
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Register(this);
}

void MeshRenderer::OnDisable() {
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Unregister(this);
}

}  // namespace engine
