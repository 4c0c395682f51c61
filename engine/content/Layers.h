#pragma once
/// Layers: the project's layer names by index (0..31; physics masks are 32 bits). Content
/// gives an object's layer by name; code asks Layers::NameToLayer("Ground").
///
/// The project's table is content/layers.json under the content root (a JSON list of names,
/// index = position, "" for an unused slot), read on first use. Without that file the
/// built-in table applies; a bad file is reported and the built-in table used instead.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {

class Layers {
 public:
  static constexpr int kMaxLayers = 32;

  /// The built-in table: Default, TransparentFX, Ignore Raycast, -, Water, UI.
  Layers();
  /// A table of these names (cut to kMaxLayers).
  explicit Layers(std::vector<std::string> names);
  /// The table in `path` (`file` names it in problems); the built-in table when the file is
  /// missing (silently) or bad (reported).
  static Layers FromFile(const std::string& path, const std::string& file, const ProblemSink& sink);

  /// Index of the layer called `name`, or -1.
  int IndexOf(std::string_view name) const;
  /// Name of layer `layer`; "" when it has none or is out of range.
  const std::string& NameOf(int layer) const;
  const std::vector<std::string>& Names() const { return names_; }

  /// The project's table (reloaded when the content root changes).
  static const Layers& Project();
  /// Replaces the project's table until the content root changes (tests, tools).
  static void SetProject(Layers layers);
  static int NameToLayer(std::string_view name) { return Project().IndexOf(name); }
  static std::string LayerToName(int layer) { return Project().NameOf(layer); }
  /// Bit mask with the bit of each named layer set (unknown names add nothing).
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

 private:
  std::vector<std::string> names_;
};

}  // namespace engine
