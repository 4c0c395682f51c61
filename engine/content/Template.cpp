#include "engine/content/Template.h"

namespace engine {
namespace {

size_t CountObjects(const ObjectSpec& spec) {
  size_t count = 1;
  if (spec.source) count = spec.source->ObjectCount();
  for (const ObjectSpec& child : spec.children) count += CountObjects(child);
  return count;
}

}  // namespace

size_t Template::ObjectCount() const {
  size_t count = 0;
  for (const ObjectSpec& root : roots_) count += CountObjects(root);
  return count;
}

}  // namespace engine
