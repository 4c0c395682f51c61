#pragma once
/// Scene loading by name. A load asked for during a frame takes effect at the start of
/// the next frame: every object not marked persistent is destroyed, then the scene's
/// objects are created from content/Scenes/NAME.json.

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Handle of an asynchronous load: progress 0..1 and a done flag.
struct AsyncOperation {
  float progress = 0.f;
  bool isDone = false;
};

class SceneManager {
 public:
  /// Builds the named scene into the world; returns false (after logging) on failure.
  using Loader = std::function<bool(const std::string& sceneName)>;

  void SetLoader(Loader loader) { loader_ = std::move(loader); }
  /// Destroys the current scene's objects (set by the engine).
  void SetUnloader(std::function<void()> unloader) { unloader_ = std::move(unloader); }

  /// Plain load: takes effect at the start of the next frame.
  void LoadScene(const std::string& name);
  /// Asynchronous load: reads progress over the next frames, then switches.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& ActiveSceneName() const { return active_; }

  /// Phase 1 of the frame. Returns true when a scene was switched.
  bool ApplyPending();

  // Static facade over the current engine's scene manager.
  static void Load(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
  static const std::string& ActiveScene();

 private:
  void Switch(const std::string& name);

  Loader loader_;
  std::function<void()> unloader_;
  std::string active_;
  std::string pending_;
  bool hasPending_ = false;
  std::string asyncName_;
  std::shared_ptr<AsyncOperation> async_;
  int asyncFrames_ = 0;
};

}  // namespace engine
