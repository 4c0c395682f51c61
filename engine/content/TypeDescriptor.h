#pragma once
/// TypeDescriptor<T>: the one place a component type declares its fields. A component writes
///
///   static void Describe(engine::TypeDescriptor<Spinner>& d) {
///     d.Field("speed", &Spinner::speed).Range(0.f, 1000.f);
///     d.Field("target", &Spinner::target);
///   }
///
/// and ComponentRegistry::Register<Spinner>("Spinner") calls it. That declaration drives loading
/// from JSON, validation and the debug dump. Fields the type keeps private are declared as
/// properties with a getter and a setter.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/content/BoundField.h"
#include "engine/content/ComponentType.h"

namespace engine {

template <class T>
class TypeDescriptor {
 public:
  explicit TypeDescriptor(ComponentType& type) : type_(type) {}

  /// A public data member (of T or one of its bases).
  template <class V, class B>
  FieldInfo& Field(std::string name, V B::*member) {
    static_assert(std::is_base_of_v<B, T>, "the member belongs to another class");
    return type_.AddField(std::make_unique<BoundField<T, V>>(
        std::move(name), [member](const T& t) { return t.*member; },
        [member](T& t, V v) { t.*member = std::move(v); }));
  }
  /// A value read with `get` and written with `set` (a private member, a material to look up).
  template <class V>
  FieldInfo& Property(std::string name, std::function<V(const T&)> get,
                      std::function<void(T&, V)> set) {
    return type_.AddField(
        std::make_unique<BoundField<T, V>>(std::move(name), std::move(get), std::move(set)));
  }

  /// The registered name of the type being described.
  const std::string& TypeName() const { return type_.Name(); }

 private:
  ComponentType& type_;
};

}  // namespace engine
