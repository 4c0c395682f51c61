/*
 * Converts graphics values to and from JSON and declares which component fields content can set.
 * Each codec pairs a Decode, which answers bad input with false, with an Encode that writes one of
 * the shapes Decode reads, and an Expected text describing those shapes. The Describe functions
 * bind field names to members, or to a getter and setter where the value is reached through
 * methods. RegisterGraphicsContent registers the material kind and the enum names first, then the
 * components whose fields use them.
 */
#include "engine/graphics/GraphicsContent.h"

#include "engine/content/AssetLibrary.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/graphics/GraphicsFieldCodecs.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SceneLook.h"
#include "engine/graphics/TrailRenderer.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool DecodeTime(const Json& in, float& out) {
  if (!in.is_number()) return false;
  out = in.get<float>();
  return out >= 0.f && out <= 1.f;
}

// A key colour: "#rrggbb" or [r, g, b] with channels 0..1.
bool DecodeRgb(const Json& in, glm::vec3& out) {
  // The string form goes through a four-channel colour and its alpha is dropped, because opacity
  // has its own keys in a gradient.
  if (in.is_string()) {
    glm::vec4 c;
    if (!DecodeColorVec4(in, c)) return false;
    out = glm::vec3(c);
    return true;
  }
  return DecodeFloats(in, &out[0], 3);
}

}  // namespace

// ---- value codecs ----

std::string FieldCodec<Gradient>::Expected() {
  return "{\"colorKeys\": [{\"color\", \"time\"}...], \"alphaKeys\": [{\"alpha\", \"time\"}...]} "
         "or a colour \"#rrggbb[aa]\"";
}

// `out` is written only once the whole input has been accepted, so a false result leaves the
// previous gradient as it was.
bool FieldCodec<Gradient>::Decode(const Json& in, Gradient& out) {
  if (in.is_string()) {
    glm::vec4 c;
    if (!DecodeColorVec4(in, c)) return false;
    // The constant takes all four channels, so this short form sets opacity as well as hue.
    out = Gradient::Constant(c);
    return true;
  }
  if (!in.is_object()) return false;
  // An unknown name fails the decode; otherwise a misspelt "colorKeys" would be ignored and the
  // gradient would come out white.
  for (const auto& [key, value] : in.items())
    if (key != "colorKeys" && key != "alphaKeys") return false;
  // Either list may be absent and then stays empty, which the gradient evaluates as white or as
  // alpha 1.
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (in.contains("colorKeys")) {
    if (!in["colorKeys"].is_array()) return false;
    for (const Json& k : in["colorKeys"]) {
      GradientColorKey key;
      // The order of these tests matters: `k` must be an object before it is searched, and a name
      // must be present before the const operator[] reads it, since that operator does not handle
      // a missing key.
      if (!k.is_object() || !k.contains("color") || !k.contains("time") ||
          !DecodeRgb(k["color"], key.color) || !DecodeTime(k["time"], key.time))
        return false;
      colors.push_back(key);
    }
  }
  if (in.contains("alphaKeys")) {
    if (!in["alphaKeys"].is_array()) return false;
    for (const Json& k : in["alphaKeys"]) {
      GradientAlphaKey key;
      if (!k.is_object() || !k.contains("alpha") || !k["alpha"].is_number() ||
          !k.contains("time") || !DecodeTime(k["time"], key.time))
        return false;
      key.alpha = k["alpha"].get<float>();
      alphas.push_back(key);
    }
  }
  // Keys may be listed in any order in the file, because SetKeys sorts them by time.
  out.SetKeys(std::move(colors), std::move(alphas));
  return true;
}

// The key-list form is written even for a gradient that was read from a single colour string, so a
// dump need not match the text it came from.
Json FieldCodec<Gradient>::Encode(const Gradient& value) {
  // Starting from an explicit array makes an empty key list come out as [] rather than null, which
  // Decode would refuse.
  Json colors = Json::array();
  for (const GradientColorKey& k : value.ColorKeys())
    colors.push_back({{"color", EncodeFloats(&k.color[0], 3)}, {"time", TidyNumber(k.time)}});
  Json alphas = Json::array();
  for (const GradientAlphaKey& k : value.AlphaKeys())
    alphas.push_back({{"alpha", TidyNumber(k.alpha)}, {"time", TidyNumber(k.time)}});
  return {{"colorKeys", colors}, {"alphaKeys", alphas}};
}

std::string FieldCodec<Curve>::Expected() {
  return "a number or [[time, value], ...] with times in 0..1";
}

// Accepts a bare number as a constant, or pairs such as [[0, 1], [1, 0]] for a value falling from
// 1 to 0. Only the time is limited to 0..1; the value may be any number. One bad pair rejects the
// whole curve and leaves `out` untouched.
bool FieldCodec<Curve>::Decode(const Json& in, Curve& out) {
  if (in.is_number()) {
    out = Curve::Constant(in.get<float>());
    return true;
  }
  if (!in.is_array()) return false;
  std::vector<CurveKey> keys;
  for (const Json& k : in) {
    CurveKey key;
    if (!k.is_array() || k.size() != 2 || !DecodeTime(k[0], key.time) || !k[1].is_number())
      return false;
    key.value = k[1].get<float>();
    keys.push_back(key);
  }
  out = Curve(std::move(keys));
  return true;
}

// A constant curve is also written as key pairs, never as the bare number Decode accepts.
Json FieldCodec<Curve>::Encode(const Curve& value) {
  Json out = Json::array();
  for (const CurveKey& k : value.Keys())
    out.push_back(Json::array({TidyNumber(k.time), TidyNumber(k.value)}));
  return out;
}

std::string FieldCodec<FloatRange>::Expected() {
  return "a number or [min, max]";
}

bool FieldCodec<FloatRange>::Decode(const Json& in, FloatRange& out) {
  if (in.is_number()) {
    out = FloatRange(in.get<float>());
    return true;
  }
  // Decoding into a local buffer keeps `out` unchanged when an element is bad or the ends are
  // reversed: [2, 1] is refused, while [2, 2] is a valid constant.
  float v[2];
  if (!DecodeFloats(in, v, 2) || v[1] < v[0]) return false;
  out = FloatRange(v[0], v[1]);
  return true;
}

Json FieldCodec<FloatRange>::Encode(const FloatRange& value) {
  // Equal ends collapse to the short form, so [3, 3] is dumped as 3 and reads back as the same
  // range.
  if (value.min == value.max) return TidyNumber(value.min);
  return Json::array({TidyNumber(value.min), TidyNumber(value.max)});
}

std::string FieldCodec<ParticleBurst>::Expected() {
  return "{\"time\": seconds, \"count\": whole number}";
}

bool FieldCodec<ParticleBurst>::Decode(const Json& in, ParticleBurst& out) {
  // With both names known to be present, a size of exactly 2 rules out any extra field. The count
  // must be written as a JSON integer: 10 passes, 10.0 does not.
  if (!in.is_object() || !in.contains("time") || !in["time"].is_number() || !in.contains("count") ||
      !in["count"].is_number_integer() || in.size() != 2)
    return false;
  out.time = in["time"].get<float>();
  out.count = in["count"].get<int>();
  // The sign check comes after the assignments, so on false `out` may hold the rejected values;
  // use it only when the result is true.
  return out.time >= 0.f && out.count >= 0;
}

Json FieldCodec<ParticleBurst>::Encode(const ParticleBurst& value) {
  return {{"time", TidyNumber(value.time)}, {"count", value.count}};
}

// ---- component fields ----

void MeshRenderer::Describe(TypeDescriptor<MeshRenderer>& d) {
  d.Field("mesh", &MeshRenderer::mesh);
  // The material is private in the renderer, so it goes through SetMaterial, which also turns null
  // into the library default.
  d.Property<std::shared_ptr<Material>>(
      "material", [](const MeshRenderer& r) { return r.GetMaterial(); },
      [](MeshRenderer& r, std::shared_ptr<Material> m) { r.SetMaterial(std::move(m)); });
  d.Field("castShadow", &MeshRenderer::castShadow);
  d.Field("blobShadow", &MeshRenderer::blobShadow);
  d.Field("blobStrength", &MeshRenderer::blobStrength).Range(0.0, 1.0);
}

void TrailRenderer::Describe(TypeDescriptor<TrailRenderer>& d) {
  d.Field("time", &TrailRenderer::time).Range(0.0, 60.0);
  d.Field("startWidth", &TrailRenderer::startWidth).Range(0.0, 100.0);
  d.Field("endWidth", &TrailRenderer::endWidth).Range(0.0, 100.0);
  d.Field("minVertexDistance", &TrailRenderer::minVertexDistance).Range(0.0, 100.0);
  d.Field("colorGradient", &TrailRenderer::colorGradient);
  d.Field("sortingOrder", &TrailRenderer::sortingOrder);
  d.Field("emitting", &TrailRenderer::emitting);
  // Capacity is set through SetCapacity rather than a member pointer, so the trail itself handles
  // a change of size.
  d.Property<int>(
       "capacity", [](const TrailRenderer& t) { return t.Capacity(); },
       [](TrailRenderer& t, int n) { t.SetCapacity(n); })
      .Range(2.0, 4096.0);
}

void ParticleSystem::Describe(TypeDescriptor<ParticleSystem>& d) {
  // The lower limit stays above zero because a looping system starts its next cycle as soon as one
  // ends, and a cycle of no length would use up no time.
  d.Field("duration", &ParticleSystem::duration).Range(0.01, 3600.0);
  d.Field("looping", &ParticleSystem::looping);
  d.Field("playOnAwake", &ParticleSystem::playOnAwake);
  // The three start ranges carry no limits here; the FloatRange codec only makes sure that the
  // minimum does not exceed the maximum.
  d.Field("startLifetime", &ParticleSystem::startLifetime);
  d.Field("startSpeed", &ParticleSystem::startSpeed);
  d.Field("startSize", &ParticleSystem::startSize);
  d.Field("startColor", &ParticleSystem::startColor);
  d.Field("randomColors", &ParticleSystem::randomColors);
  d.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  d.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  d.Field("emissionRate", &ParticleSystem::emissionRate).Range(0.0, 10000.0);
  d.Field("bursts", &ParticleSystem::bursts);
  d.Field("gravityModifier", &ParticleSystem::gravityModifier).Range(-100.0, 100.0);
  d.Field("shape", &ParticleSystem::shape);
  d.Field("shapeAngle", &ParticleSystem::shapeAngle).Range(0.0, 180.0);
  d.Field("shapeRadius", &ParticleSystem::shapeRadius).Range(0.0, 1000.0);
  d.Field("simulationSpace", &ParticleSystem::simulationSpace);
  d.Field("maxParticles", &ParticleSystem::maxParticles).Range(0.0, 100000.0);
  d.Field("randomSeed", &ParticleSystem::randomSeed);
  d.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
}

void Light::Describe(TypeDescriptor<Light>& d) {
  d.Field("color", &Light::color);
  d.Field("intensity", &Light::intensity).Range(0.0, 100.0);
}

void SceneLook::Describe(TypeDescriptor<SceneLook>& d) {
  d.Field("skyTopColor", &SceneLook::skyTopColor);
  d.Field("skyHorizonColor", &SceneLook::skyHorizonColor);
  d.Field("fogColor", &SceneLook::fogColor);
  d.Field("fogStartDistance", &SceneLook::fogStartDistance).Range(0.0, 10000.0);
  d.Field("fogEndDistance", &SceneLook::fogEndDistance).Range(0.0, 10000.0);
  d.Field("ambientLight", &SceneLook::ambientLight);
  d.Field("sunTint", &SceneLook::sunTint);
  d.Field("sunIntensity", &SceneLook::sunIntensity).Range(0.0, 10.0);
}

// The strings are the names content uses, independent of the C++ identifiers: renaming one breaks
// files that mention it, and a new enumerator has no name in content until it is added to its
// table.
void RegisterGraphicsContent(ComponentRegistry& registry) {
  // This goes into the global asset library, not into `registry`. The lookup uses Find rather than
  // Get, so an unknown name yields null instead of silently becoming the default material. The
  // reverse direction uses the material's own name, so a Clone, which copies the name, is reported
  // under the name of its source.
  AssetLibrary::Global().RegisterKind<Material>(
      "Material", [](const std::string& name) { return MaterialLibrary::Shared().Find(name); },
      [](const Material& m) { return m.name; });
  registry.RegisterEnum<MeshKind>("MeshKind", {{"Box", MeshKind::Box},
                                               {"Plane", MeshKind::Plane},
                                               {"Cylinder", MeshKind::Cylinder},
                                               {"Sphere", MeshKind::Sphere},
                                               {"Quad", MeshKind::Quad},
                                               {"Capsule", MeshKind::Capsule}});
  registry.RegisterEnum<ParticleShape>(
      "ParticleShape", {{"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}});
  registry.RegisterEnum<SimulationSpace>(
      "SimulationSpace", {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<TrailRenderer>("TrailRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<Light>("Light");
  registry.Register<SceneLook>("SceneLook");
}

}  // namespace engine
