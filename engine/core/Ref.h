#pragma once
/// Ref<T>: a weak reference to a world object that reads as not live once the object is
/// destroyed. Every object that remembers another holds one of these, never a raw pointer.

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object != nullptr) token_ = object->Token();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : token_(other.TokenPtr()), ptr_(other.Unchecked()) {}

  /// The object, or nullptr once it is destroyed (or if the ref was never set).
  T* Get() const { return token_ && token_->object != nullptr ? ptr_ : nullptr; }
  bool IsLive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsLive(); }
  T* operator->() const {
    T* p = Get();
    assert(p != nullptr && "Ref used after its object was destroyed; check IsLive() first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

  /// Same object (two refs to a destroyed object still compare equal to each other).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return token_ == other.TokenPtr();
  }
  bool operator==(const T* other) const { return Get() == other; }

  const std::shared_ptr<LifeToken>& TokenPtr() const { return token_; }
  T* Unchecked() const { return ptr_; }

 private:
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

/// True when `object` is not null and not destroyed.
template <class T>
bool IsLive(const Ref<T>& ref) {
  return ref.IsLive();
}

}  // namespace engine
