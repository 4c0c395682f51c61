/*
 * Holds scene requests until ApplyPending carries them out, so a caller is never torn down in the
 * middle of its own call. There is one slot for plain and one for asynchronous loads, and a newer
 * request replaces the one in its slot. Both end in Switch, which unloads before it loads.
 */
#include "engine/core/SceneManager.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name) {
  pending_ = name;
  hasPending_ = true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  async_ = std::make_shared<AsyncOperation>();
  asyncName_ = name;
  asyncFrames_ = 0;
  return async_;
}

bool SceneManager::ApplyPending() {
  if (async_) {
    // An asynchronous load reports progress for a few frames, then switches like a plain
    // load; the handle is done once the new scene exists.
    constexpr int kAsyncFrames = 3;
    // Progress reads 0.3 after the first call and 0.6 after the second; the third call switches.
    if (++asyncFrames_ < kAsyncFrames) {
      async_->progress = 0.9f * static_cast<float>(asyncFrames_) / kAsyncFrames;
    } else {
      auto op = async_;
      async_.reset();
      Switch(asyncName_);
      op->progress = 1.f;
      op->isDone = true;
      // A plain load still waiting is dropped in favour of this scene.
      hasPending_ = false;
      return true;
    }
  }
  if (!hasPending_) return false;
  hasPending_ = false;
  Switch(pending_);
  return true;
}

void SceneManager::Switch(const std::string& name) {
  if (unloader_) unloader_();
  // Set before the loader runs, so objects being created already see the new name; it stays set if
  // loading fails.
  active_ = name;
  if (!loader_) {
    Log::Error("SceneManager: no scene loader installed; scene '" + name + "' is empty");
    return;
  }
  if (!loader_(name))
    Log::Error("SceneManager: scene '" + name + "' failed to load; it stays empty");
}

void SceneManager::Load(const std::string& name) {
  Engine::Get().Scenes().LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name) {
  return Engine::Get().Scenes().LoadSceneAsync(name);
}

const std::string& SceneManager::ActiveScene() {
  return Engine::Get().Scenes().ActiveSceneName();
}

}  // namespace engine
