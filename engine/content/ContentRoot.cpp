/*
 * Keeps the content folder and its change counter in one process-wide state, and joins and vets
 * paths purely as text, without touching the disk.
 */
#include "engine/content/ContentRoot.h"

#include <filesystem>

#ifndef STACKRUNNER_CONTENT_DIR
#define STACKRUNNER_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

struct RootState {
  std::string root = STACKRUNNER_CONTENT_DIR;
  int generation = 0;
};

RootState& State() {
  static RootState state;
  return state;
}

}  // namespace

const std::string& ContentRoot::Get() {
  return State().root;
}

// A lone "/" survives the trimming. The counter rises even when the same folder is set again,
// which forces a reload.
void ContentRoot::Set(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  State().root = std::move(root);
  ++State().generation;
}

int ContentRoot::Generation() {
  return State().generation;
}

std::string ContentRoot::Join(const std::string& root, std::string_view relative) {
  if (!relative.empty() && relative.front() == '/') return std::string(relative);
  if (root.empty()) return std::string(relative);
  return root + "/" + std::string(relative);
}

bool ContentRoot::Inside(std::string_view relative) {
  const std::filesystem::path path(relative);
  if (path.has_root_path()) return false;
  const std::filesystem::path normal = path.lexically_normal();
  // Normalising moves any climbing ".." to the front, so testing the first segment is enough; the
  // empty test protects the dereference.
  return normal.empty() || *normal.begin() != "..";
}

}  // namespace engine
