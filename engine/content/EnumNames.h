#pragma once
/// EnumNames<E>: the names content files use for the values of an enum, declared once per enum
/// type (usually through ComponentRegistry::RegisterEnum, before the components that use it):
///
///   registry.RegisterEnum<MeshKind>("MeshKind", {{"Box", MeshKind::Box}, {"Plane",
///   MeshKind::Plane}});
///
/// Fields of that enum type then read and dump those names.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

template <class E>
class EnumNames {
 public:
  /// Sets the names (replacing earlier ones). Each name and each value should appear once.
  static void Declare(std::string typeName, std::vector<std::pair<std::string, E>> pairs) {
    Table().typeName = std::move(typeName);
    Table().pairs = std::move(pairs);
  }
  static bool Declared() { return !Table().pairs.empty(); }
  static const std::string& TypeName() { return Table().typeName; }
  /// The name of `value`, or nullptr when it has none.
  static const std::string* NameOf(E value) {
    for (const auto& [name, v] : Table().pairs)
      if (v == value) return &name;
    return nullptr;
  }
  /// The value named `name` (exact, case included), or nullopt.
  static std::optional<E> ValueOf(std::string_view name) {
    for (const auto& [n, v] : Table().pairs)
      if (n == name) return v;
    return std::nullopt;
  }
  /// Every name, comma separated, in declaration order.
  static std::string List() {
    std::string out;
    for (const auto& [name, v] : Table().pairs) out += (out.empty() ? "" : ", ") + name;
    return out;
  }

 private:
  struct Data {
    std::string typeName;
    std::vector<std::pair<std::string, E>> pairs;
  };
  static Data& Table() {
    static Data data;
    return data;
  }
};

}  // namespace engine
