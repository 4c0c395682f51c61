#pragma once
/// Base of everything that lives in the world: a name, an id and a life token that weak
/// references watch.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
  Object* object = nullptr;
  /// Live tweens aimed at the object and hosted by it (the tween manager keeps them, so a
  /// deactivated object without any is answered without a search or a lookup).
  int tweensAimed = 0;
  int tweensHosted = 0;
};

/// A world object (game object or component). Not copyable; the world owns it.
class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Unique for the process; also the creation order of objects.
  uint64_t InstanceId() const { return instanceId_; }
  /// True once Destroy was called on it (the object lives until the end of the frame).
  bool IsDestroying() const { return destroying_; }

  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  /// Destroys a game object (with its children) or a component at the end of the frame,
  /// or after `delay` seconds of scaled time.
  static void Destroy(Object* object, float delay = 0.f);
  /// Marks the root of `object`'s hierarchy to survive scene loads.
  static void DontDestroyOnLoad(Object* object);

 protected:
  Object();
  explicit Object(std::string name);

 private:
  friend class World;
  std::string name_;
  uint64_t instanceId_;
  std::shared_ptr<LifeToken> token_;
  bool destroying_ = false;
};

}  // namespace engine
