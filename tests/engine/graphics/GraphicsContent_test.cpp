#include "engine/graphics/GraphicsContent.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/RefScope.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"

namespace engine {
namespace {

using Json = nlohmann::json;

class GraphicsContentTest : public ::testing::Test {
 protected:
  GraphicsContentTest() { RegisterGraphicsContent(registry_); }

  // Reads `fields` into a new component of `typeName` the way a content file does, and
  // returns it with the problems found.
  std::unique_ptr<Component> Load(const char* typeName, const Json& fields) {
    const ComponentType* type = registry_.Find(typeName);
    EXPECT_NE(type, nullptr) << typeName;
    std::unique_ptr<Component> c = type->Create();
    const ProblemSink sink = CollectProblems(problems_);
    // Fields absent from the JSON are not touched and keep what Create gave them.
    for (const auto& [key, value] : fields.items()) {
      const FieldInfo* field = type->FindField(key);
      EXPECT_NE(field, nullptr) << "no field " << key << " in " << type->FieldNames();
      if (field == nullptr) continue;
      const FieldCheck check{"test.json", "/" + key, &sink, &type->Prototype()};
      // An empty result means the value was refused, so the field keeps its default. A result can
      // also come along with a problem: a bursts list with one bad item is reported and still
      // applied.
      if (std::optional<Json> checked = field->Check(value, check))
        field->Apply(*c, *checked, RefScope());
    }
    return c;
  }
  // Writes every registered field, also those the input left out, so a field added to one of these
  // types must be added to its JSON in the round trip test as well.
  Json Dump(const char* typeName, const Component& c) {
    Json out = Json::object();
    for (const auto& field : registry_.Find(typeName)->Fields())
      out[field->Name()] = field->Dump(c, RefScope());
    return out;
  }
  std::string Problems() const {
    std::string out;
    for (const ContentProblem& p : problems_) out += p.ToString() + "\n";
    return out;
  }

  ComponentRegistry registry_;
  std::vector<ContentProblem> problems_;
};

TEST_F(GraphicsContentTest, EveryComponentRoundTripsThroughItsFields) {
  MaterialLibrary::Shared().Create("Skins/Red", Color(1, 0, 0, 1));
  const Json files[] = {
      {{"mesh", "Capsule"},
       {"material", "Skins/Red"},
       {"castShadow", false},
       {"blobShadow", true},
       {"blobStrength", 0.5}},
      {{"time", 0.75},
       {"startWidth", 0.5},
       {"endWidth", 0.25},
       {"minVertexDistance", 0.1},
       {"colorGradient",
        {{"colorKeys",
          {{{"color", {1, 0.5, 0}}, {"time", 0}}, {{"color", {1, 1, 1}}, {"time", 1}}}},
         {"alphaKeys", {{{"alpha", 1}, {"time", 0}}, {{"alpha", 1}, {"time", 1}}}}}},
       {"sortingOrder", 1},
       {"emitting", true},
       {"capacity", 64}},
      {{"duration", 2},
       {"looping", false},
       {"playOnAwake", false},
       {"startLifetime", {0.5, 1.5}},
       {"startSpeed", 4},
       {"startSize", {0.1, 0.3}},
       {"startColor", {1, 0.75, 0, 1}},
       {"randomColors", {{1, 0, 0, 1}, {0, 0, 1, 1}}},
       {"colorOverLifetime",
        {{"colorKeys", Json::array()},
         {"alphaKeys", {{{"alpha", 1}, {"time", 0}}, {{"alpha", 0}, {"time", 1}}}}}},
       {"sizeOverLifetime", {{0, 1}, {1, 0}}},
       {"emissionRate", 0},
       {"bursts", {{{"time", 0}, {"count", 40}}, {{"time", 0.5}, {"count", 10}}}},
       {"gravityModifier", 0.5},
       {"shape", "Sphere"},
       {"shapeAngle", 30},
       {"shapeRadius", 0.25},
       {"simulationSpace", "World"},
       {"maxParticles", 200},
       {"randomSeed", 7},
       {"useUnscaledTime", true}},
      {{"color", {1, 0.5, 0.25}}, {"intensity", 1.5}},
  };
  const char* types[] = {"MeshRenderer", "TrailRenderer", "ParticleSystem", "Light"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(types[i]);
    auto c = Load(types[i], files[i]);
    EXPECT_EQ(Problems(), "");
    EXPECT_EQ(Dump(types[i], *c), files[i]);
  }
  auto* particles = static_cast<ParticleSystem*>(Load("ParticleSystem", files[2]).release());
  EXPECT_EQ(particles->bursts.size(), 2u);
  EXPECT_EQ(particles->shape, ParticleShape::Sphere);
  EXPECT_FLOAT_EQ(particles->startLifetime.max, 1.5f);
  EXPECT_FLOAT_EQ(particles->colorOverLifetime.Evaluate(0.5f).a, 0.5f);
  delete particles;
}

TEST_F(GraphicsContentTest, BadValuesAreReportedAndKeepTheirDefaults) {
  // Five kinds of bad value: a range with min 3 above max 1, a burst without a count, an unknown
  // shape name, a number in place of a key list, and a size key at time 2.
  auto c = Load("ParticleSystem", {{"startLifetime", {3, 1}},
                                   {"bursts", {{{"time", 0}}, {{"time", 1}, {"count", 5}}}},
                                   {"shape", "Cube"},
                                   {"colorOverLifetime", {{"colorKeys", 3}}},
                                   {"sizeOverLifetime", {{2, 1}}}});
  auto* ps = static_cast<ParticleSystem*>(c.get());
  const std::string problems = Problems();
  for (const char* pointer :
       {"/startLifetime", "/bursts/0", "/shape", "/colorOverLifetime", "/sizeOverLifetime"})
    EXPECT_NE(problems.find(std::string("[test.json] ") + pointer + ":"), std::string::npos)
        << pointer << " in\n"
        << problems;
  EXPECT_NE(problems.find("one of Cone, Sphere"), std::string::npos) << problems;
  EXPECT_FLOAT_EQ(ps->startLifetime.min, 5.f);
  EXPECT_EQ(ps->shape, ParticleShape::Cone);
  ASSERT_EQ(ps->bursts.size(), 2u) << "a bad item keeps its place";
  EXPECT_EQ(ps->bursts[1].count, 5);

  // Emptied so that only the MeshRenderer load can satisfy the /material check below.
  problems_.clear();
  auto r = Load("MeshRenderer", {{"material", "Skins/Missing"}});
  EXPECT_NE(Problems().find("/material"), std::string::npos) << Problems();
  EXPECT_EQ(static_cast<MeshRenderer*>(r.get())->GetMaterial(),
            MaterialLibrary::Shared().Default());
}

}  // namespace
}  // namespace engine
