#pragma once
/// AssetLibrary: finds assets by kind and path for content. Each asset module plugs in the
/// kinds it owns at start-up ("Material" by graphics, "AudioClip" by audio...):
///
///   AssetLibrary::Global().RegisterKind<Material>(
///       "Material", [](const std::string& name) { return MaterialLibrary::Shared().Find(name); },
///       [](const Material& m) { return m.name; });
///
/// Content then checks AssetPath fields of that kind (an unknown path is reported with the file
/// and pointer), and fields of type std::shared_ptr<Material> load straight from the library.
/// A loader returns nullptr for a path it does not know and does not log: content reports it.

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class AssetLibrary {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;
  template <class T>
  using Namer = std::function<std::string(const T& asset)>;

  /// The process-wide library content uses.
  static AssetLibrary& Global();

  /// Adds (or replaces) the kind `kind` holding assets of type T. `nameOf` gives the path an
  /// asset is known by, for dumps; without it dumps show null.
  template <class T>
  void RegisterKind(std::string kind, Loader<T> load, Namer<T> nameOf = {});
  bool HasKind(std::string_view kind) const { return kinds_.find(kind) != kinds_.end(); }
  /// The kind registered for assets of type T, or nullptr.
  template <class T>
  const std::string* KindOf() const;
  /// The asset at `path`, or nullptr when the kind is unknown or has no such asset.
  template <class T>
  std::shared_ptr<T> Load(std::string_view kind, const std::string& path) const;
  /// True when the kind is registered and knows `path`.
  bool Exists(std::string_view kind, const std::string& path) const;
  /// The path an asset is known by ("" when its kind has no namer).
  template <class T>
  std::string NameOf(const T& asset) const;
  /// Every kind, sorted.
  std::vector<std::string> Kinds() const;
  /// Forgets every kind (tests).
  void Clear() { kinds_.clear(); }

 private:
  struct Kind {
    std::type_index type;
    std::function<std::shared_ptr<void>(const std::string&)> load;
    std::function<std::string(const void*)> nameOf;
  };
  const Kind* FindKind(std::string_view kind) const;

  std::map<std::string, Kind, std::less<>> kinds_;
};

template <class T>
void AssetLibrary::RegisterKind(std::string kind, Loader<T> load, Namer<T> nameOf) {
  assert(load && "RegisterKind needs a loader");
  Kind entry{
      typeid(T), [load](const std::string& path) { return std::shared_ptr<void>(load(path)); }, {}};
  if (nameOf)
    entry.nameOf = [nameOf](const void* asset) { return nameOf(*static_cast<const T*>(asset)); };
  kinds_.insert_or_assign(std::move(kind), std::move(entry));
}

template <class T>
const std::string* AssetLibrary::KindOf() const {
  for (const auto& [name, kind] : kinds_)
    if (kind.type == std::type_index(typeid(T))) return &name;
  return nullptr;
}

template <class T>
std::shared_ptr<T> AssetLibrary::Load(std::string_view kind, const std::string& path) const {
  const Kind* entry = FindKind(kind);
  if (entry == nullptr) return nullptr;
  assert(entry->type == std::type_index(typeid(T)) &&
         "asset kind loaded as another type; use the type it was registered with");
  return std::static_pointer_cast<T>(entry->load(path));
}

template <class T>
std::string AssetLibrary::NameOf(const T& asset) const {
  for (const auto& [name, kind] : kinds_)
    if (kind.type == std::type_index(typeid(T)) && kind.nameOf) return kind.nameOf(&asset);
  return {};
}

}  // namespace engine
