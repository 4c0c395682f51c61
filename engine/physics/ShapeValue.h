#pragma once
/// ShapeValue: one of the values of a collider or a body that the physics keeps what it
/// derived from between steps (a collider's centre, size, radius and trigger flag, a body's
/// isKinematic). It reads as the value and is written by assignment, like a plain field, and
/// every write is counted on one process-wide counter (ShapeValueWrites): while the counter
/// stands still, the physics world knows that none of these values changed and looks only at
/// the colliders and bodies whose transforms moved, instead of reading every one every step.
///
///     box->size = {1.f, 2.f, 1.f};   // counted
///     glm::vec3 s = box->size;       // a read
///     box->size.Get().x              // a member of the value (glm's operators take Get())

#include <atomic>
#include <cstdint>

namespace engine {

namespace detail {
inline std::atomic<uint64_t> gShapeValueWrites{0};
}

/// Writes of any collider's ShapeValue so far, in this process.
inline uint64_t ShapeValueWrites() {
  return detail::gShapeValueWrites.load(std::memory_order_relaxed);
}

template <class T>
class ShapeValue {
 public:
  ShapeValue() = default;
  ShapeValue(const T& value) : value_(value) {}  // NOLINT: reads and writes as a T
  ShapeValue(const ShapeValue& other) : value_(other.value_) { Count(); }
  ShapeValue& operator=(const ShapeValue& other) { return *this = other.value_; }
  ShapeValue& operator=(const T& value) {
    value_ = value;
    Count();
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT: reads as a T
  const T& Get() const { return value_; }

 private:
  static void Count() { detail::gShapeValueWrites.fetch_add(1, std::memory_order_relaxed); }
  T value_{};
};

}  // namespace engine
