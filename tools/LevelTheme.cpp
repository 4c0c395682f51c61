// LevelTheme: a theme file is one JSON object; every key is checked, so a misspelt one is
// reported rather than silently ignored. The road must stand out from the hazards that lie
// on it (walls, stone and lava keep their own colours on every theme) and from the ground
// around it: the check compares the materials' colours by contrast ratio.

#include "tools/LevelTheme.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"
#include "engine/graphics/MaterialLibrary.h"

namespace stackrunner::tools {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Hazards drawn on the road with the same materials on every theme, and the contrast the
// road must keep with each of them and with the ground.
constexpr const char* kHazards[] = {"Track/Wall", "Track/Stone", "Track/Lava"};
// Both limits are contrast ratios, where 1 means equal luminance. The comparisons are strict, so a
// road at exactly the limit passes.
constexpr float kMinHazardContrast = 2.f;
constexpr float kMinGroundContrast = 1.5f;

// Relative luminance of a colour whose channels are gamma-encoded in 0..1. Each channel is made
// linear first, then weighted; the weights add up to 1, so black gives 0 and white gives 1.
// Mid-grey 0.5 comes out near 0.214, not 0.5.
float Luminance(const glm::vec3& c) {
  const auto channel = [](float x) {
    // Dark values take the straight segment, the rest the power curve; the two meet at about
    // 0.00304, so there is no visible step at the threshold.
    return x <= 0.03928f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// Collects problems for one theme file. It holds a reference to the caller's list, so it must not
// outlive that list, and problems found by earlier readers stay in it.
struct Reader {
  std::string file;
  std::vector<SourceProblem>& problems;
  void Problem(const std::string& field, const std::string& what) {
    // The line is always 0 because parsed JSON values carry no position; the field path, such as
    // "scenery/pieces/2/weight", locates the mistake instead. An empty field means the file as a
    // whole.
    problems.push_back({file, 0, (field.empty() ? "" : field + ": ") + what});
  }
  // Accepts lo and hi themselves. On failure `out` is left alone, so the theme keeps the value it
  // already had.
  bool Number(const Json& v, const std::string& field, float lo, float hi, float& out) {
    // The type test must come first: get<float>() throws on a string or an object.
    if (!v.is_number() || v.get<float>() < lo || v.get<float>() > hi) {
      Problem(field, "expected a number in " + engine::FormatNumber(lo) + ".." +
                         engine::FormatNumber(hi) + ", got " + v.dump());
      return false;
    }
    out = v.get<float>();
    return true;
  }
  void Material(const Json& v, const std::string& field, std::string& out) {
    // Only names the shared library holds are accepted. The "materials" key is skipped by
    // ReadLevelTheme, so nothing here adds a theme's own materials to it.
    if (!v.is_string() || !engine::MaterialLibrary::Shared().Contains(v.get<std::string>())) {
      Problem(field,
              "expected the name of a material (content/materials.json or this file's "
              "\"materials\"), got " +
                  v.dump());
      return;
    }
    out = v.get<std::string>();
  }
};

void ReadLook(Reader& r, const Json& look, LevelTheme& theme) {
  if (!look.is_object()) return r.Problem("look", "expected an object of SceneLook fields");
  const engine::ComponentType* type = engine::ComponentRegistry::Global().Find("SceneLook");
  for (const auto& [key, value] : look.items()) {
    // When SceneLook is not registered there is nothing to check against, and every key is kept.
    // Only names are checked here; the value is stored as it is.
    if (type != nullptr && type->FindField(key) == nullptr) {
      r.Problem("look/" + key, "SceneLook has no such field; it has " + type->FieldNames());
      continue;
    }
    theme.look[key] = value;
  }
}

void ReadScenery(Reader& r, const Json& s, LevelTheme& theme) {
  if (!s.is_object()) return r.Problem("scenery", "expected an object (near, far, gap, pieces)");
  for (const auto& [key, value] : s.items()) {
    const std::string field = "scenery/" + key;
    if (key == "near") {
      r.Number(value, field, 4.f, 200.f, theme.sceneryNear);
    } else if (key == "far") {
      r.Number(value, field, 4.f, 200.f, theme.sceneryFar);
    } else if (key == "gap") {
      // The minimum is read first because it becomes the lower bound for the maximum: [12, 10]
      // stores 12, then rejects 10 as below it. A bad end is reported twice, by Number and by the
      // general message below.
      if (!value.is_array() || value.size() != 2 ||
          !r.Number(value[0], field + "/0", 1.f, 200.f, theme.sceneryGap.x) ||
          !r.Number(value[1], field + "/1", theme.sceneryGap.x, 200.f, theme.sceneryGap.y))
        r.Problem(field, "expected [min, max] world units between pieces along the track");
    } else if (key == "pieces") {
      if (!value.is_array()) {
        r.Problem(field, "expected a list of {\"piece\", \"weight\", \"radius\"}");
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        const Json& p = value[i];
        const std::string at = field + "/" + std::to_string(i);
        SceneryPiece piece;
        // The order matters: "piece" may be looked up only once `p` is known to be an object that
        // contains it.
        if (!p.is_object() || !p.contains("piece") || !p["piece"].is_string()) {
          r.Problem(at, "expected {\"piece\": NAME (Maps/Scenery/NAME), \"weight\", \"radius\"}");
          continue;
        }
        piece.piece = p["piece"].get<std::string>();
        // The template is loaded only to prove that it exists; the theme keeps just the name.
        if (engine::Resources::Load("Maps/Scenery/" + piece.piece) == nullptr) {
          r.Problem(at + "/piece", "no template Maps/Scenery/" + piece.piece);
          continue;
        }
        // A bad weight or radius is reported but does not drop the piece, which goes in with the
        // default of 1.
        if (p.contains("weight"))
          r.Number(p["weight"], at + "/weight", 0.01f, 1000.f, piece.weight);
        if (p.contains("radius")) r.Number(p["radius"], at + "/radius", 0.1f, 50.f, piece.radius);
        theme.scenery.push_back(piece);
      }
    } else {
      r.Problem(field, "unknown key; expected near, far, gap or pieces");
    }
  }
  // Checked after the loop, since either key may be absent or come first. The defaults count too:
  // a file that sets only near to 30 is reported, because far is still 26.
  if (theme.sceneryFar < theme.sceneryNear)
    r.Problem("scenery/far", "must not be less than scenery/near");
}

// Works on the final road and ground, whether they came from the file or are the defaults left by
// a missing or rejected name.
void CheckContrast(Reader& r, const LevelTheme& theme) {
  const engine::MaterialLibrary& library = engine::MaterialLibrary::Shared();
  const auto colour = [&](const std::string& name) { return glm::vec3(library.Get(name)->color); };
  const glm::vec3 road = colour(theme.road);
  for (const char* hazard : kHazards) {
    // A hazard material absent from the library is skipped, not reported.
    if (!library.Contains(hazard)) continue;
    const float ratio = ContrastRatio(road, colour(hazard));
    // The unrounded ratio is compared and rounding serves the message only, so 1.996 fails
    // although it is shown rounded to 2.
    if (ratio < kMinHazardContrast)
      r.Problem("road", "\"" + theme.road + "\" is too close to " + hazard + " (contrast " +
                            engine::FormatNumber(std::round(ratio * 100.f) / 100.f) +
                            ", at least " + engine::FormatNumber(kMinHazardContrast) +
                            "): make the road lighter or darker");
  }
  const float ground = ContrastRatio(road, colour(theme.ground));
  if (ground < kMinGroundContrast)
    r.Problem("ground", "\"" + theme.ground + "\" is too close to the road (contrast " +
                            engine::FormatNumber(std::round(ground * 100.f) / 100.f) +
                            ", at least " + engine::FormatNumber(kMinGroundContrast) + ")");
}

}  // namespace

std::string ThemesFolder(const std::string& contentRoot) {
  return (fs::path(contentRoot) / "themes").string();
}

float ContrastRatio(const glm::vec3& a, const glm::vec3& b) {
  const float la = Luminance(a), lb = Luminance(b);
  // Putting the lighter colour on top makes the argument order irrelevant and the result at least
  // 1. The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

LevelTheme ReadLevelTheme(const std::string& contentRoot, const std::string& name,
                          std::vector<SourceProblem>& problems) {
  LevelTheme theme;
  theme.name = name;
  Reader r{(fs::path(ThemesFolder(contentRoot)) / (name + ".json")).string(), problems};
  Json doc;
  std::string error;
  // An unreadable file returns the default look with only the name set, so callers must look at
  // `problems` to tell it from a good theme. The contrast check is not run.
  if (!engine::ReadJsonFile(r.file, doc, error)) {
    r.Problem("", error + " (a level's `theme " + name + "` names this file)");
    return theme;
  }
  if (!doc.is_object()) {
    r.Problem("", "expected an object (look, road, rail, ground, scenery, materials)");
    return theme;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key == "about" || key == "materials") continue;  // materials: loaded by the game
    if (key == "look") {
      ReadLook(r, value, theme);
    } else if (key == "road") {
      r.Material(value, key, theme.road);
    } else if (key == "rail") {
      r.Material(value, key, theme.rail);
    } else if (key == "ground") {
      r.Material(value, key, theme.ground);
    } else if (key == "groundHeight") {
      // The upper bound keeps the ground plane at least 0.2 below the road's top, which is at 0.
      r.Number(value, key, -20.f, -0.2f, theme.groundHeight);
    } else if (key == "scenery") {
      ReadScenery(r, value, theme);
    } else {
      r.Problem(key,
                "unknown key; expected about, look, road, rail, ground, groundHeight, "
                "scenery or materials");
    }
  }
  // Must follow the loop: this Json type iterates keys in sorted order, so "ground" is read before
  // "road", and an earlier check would compare against the default road.
  CheckContrast(r, theme);
  return theme;
}

}  // namespace stackrunner::tools
