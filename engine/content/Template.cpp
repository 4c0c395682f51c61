/*
 * Counts the objects one instantiation makes by walking the spec trees, descending into instanced
 * templates.
 */
#include "engine/content/Template.h"

namespace engine {
namespace {

size_t CountObjects(const ObjectSpec& node) {
  size_t count = 1;
  // Replaces the 1, since the source's count already includes its root.
  if (node.source) count = node.source->ObjectCount();
  for (const ObjectSpec& child : node.children) count += CountObjects(child);
  return count;
}

}  // namespace

size_t Template::ObjectCount() const {
  size_t count = 0;
  for (const ObjectSpec& root : roots_) count += CountObjects(root);
  return count;
}

}  // namespace engine
