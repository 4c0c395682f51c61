/*
 * Gives static access to content by path: a shared TemplateLoader supplies the template or scene,
 * and the Instantiator functions build objects from it. The loader lives in one static state, tied
 * to the content root generation it was made for, and is reached through Loader so that a changed
 * root is noticed.
 */
#include "engine/content/Resources.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiator.h"
#include "engine/content/TemplateLoader.h"

namespace engine {
namespace {

struct LoaderState {
  std::unique_ptr<TemplateLoader> loader;
  int generation = -1;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

}  // namespace

const std::string& Resources::ContentRoot() {
  return engine::ContentRoot::Get();
}

// The current loader is not touched here; the next call to Loader compares generations and
// replaces it.
void Resources::SetContentRoot(std::string root) {
  engine::ContentRoot::Set(std::move(root));
}

TemplateLoader& Resources::Loader() {
  LoaderState& state = State();
  if (!state.loader || state.generation != engine::ContentRoot::Generation()) {
    // This destroys the previous loader, so a reference obtained from Loader must not be kept
    // across a change of root.
    state.loader = std::make_unique<TemplateLoader>(engine::ContentRoot::Get(), LogProblems(),
                                                    ComponentRegistry::Global());
    state.generation = engine::ContentRoot::Generation();
  }
  return *state.loader;
}

void Resources::ClearCache() {
  Loader().Clear();
}

std::shared_ptr<const Template> Resources::Load(const std::string& path) {
  return Loader().LoadTemplate(path);
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  // The local pointer keeps the template alive while the builder holds pointers into its specs.
  auto tpl = Load(path);
  return tpl ? InstantiateTemplate(*tpl, parent) : nullptr;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent,
                                   const glm::vec3& position, const glm::quat& rotation) {
  auto tpl = Load(path);
  return tpl ? InstantiateTemplate(*tpl, parent, position, rotation) : nullptr;
}

GameObject* Resources::Instantiate(const Template& tpl, Transform* parent) {
  return InstantiateTemplate(tpl, parent);
}

GameObject* Resources::Instantiate(const Template& tpl, Transform* parent,
                                   const glm::vec3& position, const glm::quat& rotation) {
  return InstantiateTemplate(tpl, parent, position, rotation);
}

// The result tells whether the scene could be loaded; the list of built roots is not passed on.
bool Resources::LoadScene(const std::string& name) {
  auto scene = Loader().LoadScene(name);
  if (!scene) return false;
  InstantiateScene(*scene);
  return true;
}

}  // namespace engine
