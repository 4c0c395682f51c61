#pragma once
// Component types the content tests load from JSON, a journal of their hooks, and a fixture
// that points the content root at tests/fixtures/content.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/Content.h"

namespace engine {
// Problems print as their log line in test failures.
inline void PrintTo(const ContentProblem& problem, std::ostream* os) {
  *os << problem.ToString();
}
}  // namespace engine

namespace content_test {

enum class Mode { Slow, Fast, Crazy };

// A sprite-like asset for the asset-reference kinds.
struct Sprite {
  std::string name;
};

// One field of every kind the registry supports.
class KindsProbe : public engine::Component {
 public:
  bool flag = false;
  int count = 3;
  float speed = 90.f;
  double precise = 0.25;
  std::string label = "none";
  glm::vec2 size{1.f, 2.f};
  glm::vec3 offset{0.f};
  glm::vec4 tint{1.f};
  glm::quat turn{1.f, 0.f, 0.f, 0.f};
  engine::Color32 color{255, 255, 255, 255};
  Mode mode = Mode::Slow;
  engine::AssetPath icon;
  std::shared_ptr<Sprite> sprite;
  std::vector<int> counts;
  std::vector<std::string> names;
  std::vector<glm::vec3> points;
  std::vector<Mode> modes;

  static void Describe(engine::TypeDescriptor<KindsProbe>& d) {
    d.Field("flag", &KindsProbe::flag);
    d.Field("count", &KindsProbe::count).Range(0, 10);
    d.Field("speed", &KindsProbe::speed);
    d.Field("precise", &KindsProbe::precise);
    d.Field("label", &KindsProbe::label);
    d.Field("size", &KindsProbe::size);
    d.Field("offset", &KindsProbe::offset);
    d.Field("tint", &KindsProbe::tint);
    d.Field("turn", &KindsProbe::turn);
    d.Field("color", &KindsProbe::color);
    d.Field("mode", &KindsProbe::mode);
    d.Field("icon", &KindsProbe::icon).Asset("TestSprite");
    d.Field("sprite", &KindsProbe::sprite);
    d.Field("counts", &KindsProbe::counts).Range(0, 10);
    d.Field("names", &KindsProbe::names);
    d.Field("points", &KindsProbe::points);
    d.Field("modes", &KindsProbe::modes);
  }
};

// A component other references point at.
class Marker : public engine::Component {
 public:
  int id = 0;
  static void Describe(engine::TypeDescriptor<Marker>& d) { d.Field("id", &Marker::id); }
};

// A component with references of every target kind.
class Spinner : public engine::Component {
 public:
  float speed = 90.f;
  engine::Ref<engine::Transform> target;
  std::vector<engine::Ref<engine::GameObject>> flags;
  engine::Ref<Marker> partner;

  static void Describe(engine::TypeDescriptor<Spinner>& d) {
    d.Field("speed", &Spinner::speed).Range(0.f, 1000.f);
    d.Field("target", &Spinner::target);
    d.Field("flags", &Spinner::flags);
    d.Field("partner", &Spinner::partner);
  }
};

// Writes "label.Awake target=<name>" and "label.OnEnable" into Journal().
class AwakeProbe : public engine::Component {
 public:
  std::string label;
  engine::Ref<engine::Transform> target;

  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  static void Describe(engine::TypeDescriptor<AwakeProbe>& d) {
    d.Field("label", &AwakeProbe::label);
    d.Field("target", &AwakeProbe::target);
  }
  void Awake() override {
    Journal().push_back(label +
                        ".Awake target=" + (target ? target->GetGameObject()->Name() : "-"));
  }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
};

inline void RegisterTypes() {
  engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
  r.RegisterEnum<Mode>("Mode",
                       {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}, {"Crazy", Mode::Crazy}});
  r.Register<KindsProbe>("KindsProbe");
  r.Register<Marker>("Marker");
  r.Register<Spinner>("Spinner");
  r.Register<AwakeProbe>("AwakeProbe");
  engine::AssetLibrary::Global().RegisterKind<Sprite>(
      "TestSprite",
      [](const std::string& path) {
        return path.rfind("Sprites/", 0) == 0 ? std::make_shared<Sprite>(Sprite{path}) : nullptr;
      },
      [](const Sprite& s) { return s.name; });
}

inline std::string FixturesRoot() {
  return std::string(STACKRUNNER_FIXTURES_DIR) + "/content";
}

// An engine with the test types registered and the content root at the fixtures.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    savedRoot_ = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(FixturesRoot());
    AwakeProbe::Journal().clear();
  }
  void TearDown() override { engine::Resources::SetContentRoot(savedRoot_); }

  // Parses `json` as a template file named `file`; its problems are logged.
  std::shared_ptr<const engine::Template> Parse(const std::string& json,
                                                const std::string& file = "Resources/Test.json") {
    return engine::Resources::Loader().Parse(nlohmann::json::parse(json), file, false);
  }

  engine::Engine engine_;

 private:
  std::string savedRoot_;
};

}  // namespace content_test
