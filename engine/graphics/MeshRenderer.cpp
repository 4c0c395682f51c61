/*
 * Keeps a mesh renderer's material non-null and copies it on first private change, and adds or
 * removes the renderer in the current graphics system, if there is one, as it is enabled or
 * disabled.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/MaterialLibrary.h"

namespace engine {

MeshRenderer::MeshRenderer() : material_(MaterialLibrary::Shared().Default()) {}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  material_ = material ? std::move(material) : MaterialLibrary::Shared().Default();
  // The new material counts as shared, so the next MaterialInstance call clones again.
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
