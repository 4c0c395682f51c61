/*
 * Reduces the state of a running game to four separate 32-bit hashes and names the parts in which
 * two such results differ. HashGameState runs one helper per part; each starts a fresh Fnv and
 * feeds it values in the order the engine hands them over, so order counts as much as content.
 * When its source is null a helper returns the bare start value or, for the screen, the hash of
 * the time scale alone.
 */
#include "game/replay/GameStateHash.h"

#include <bit>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/runner/PlayerMoverment.h"

namespace stackrunner {
namespace {

// FNV-1a, 32 bits: cheap, and stable across compilers and platforms.
class Fnv {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 16777619u;
  }
  void Word(uint32_t v) { Bytes(&v, sizeof v); }
  // Hashes the bit pattern, so 0.0 and -0.0 count as different although they compare equal.
  void Float(float f) { Word(std::bit_cast<uint32_t>(f)); }
  void Text(std::string_view s) {
    // The length goes first to keep neighbouring texts apart: without it "ab" then "c" would hash
    // like "a" then "bc".
    Word(static_cast<uint32_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Vec(const glm::vec3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Quat(const glm::quat& q) {
    Float(q.x);
    Float(q.y);
    Float(q.z);
    Float(q.w);
  }
  uint32_t Value() const { return hash_; }

 private:
  uint32_t hash_ = 2166136261u;
};

uint32_t HashBodies(const engine::PhysicsWorld* physics) {
  Fnv h;
  if (physics == nullptr) return h.Value();
  for (const engine::Rigidbody* body : physics->Bodies()) {
    const engine::Transform& t = *body->GetGameObject()->GetTransform();
    h.Text(body->GetGameObject()->Name());
    h.Vec(t.Position());
    h.Quat(t.Rotation());
  }
  return h.Value();
}

uint32_t HashStack(engine::World& world) {
  Fnv h;
  const PlayerMoverment* runner = world.FindObjectOfType<PlayerMoverment>();
  if (runner == nullptr) return h.Value();
  // With the count hashed, a runner without cubes gives another value than no runner at all.
  h.Word(static_cast<uint32_t>(runner->cubeList.size()));
  for (const auto& cube : runner->cubeList) {
    // A dead reference adds a 0 and no position, so its place in the list still counts.
    h.Word(cube.IsLive() ? 1u : 0u);
    if (cube.IsLive()) h.Vec(cube->GetTransform()->Position());
  }
  return h.Value();
}

uint32_t HashSaves() {
  Fnv h;
  const engine::PrefStore* store = engine::PrefStore::Current();
  if (store == nullptr) return h.Value();
  for (const auto& [key, value] : store->Values()) {
    h.Text(key);
    // The type's index sets apart values with equal bits, such as the integer 0 and the float 0.0.
    h.Word(static_cast<uint32_t>(value.index()));
    if (const auto* i = std::get_if<int32_t>(&value)) h.Word(static_cast<uint32_t>(*i));
    if (const auto* f = std::get_if<float>(&value)) h.Float(*f);
    if (const auto* s = std::get_if<std::string>(&value)) h.Text(*s);
  }
  return h.Value();
}

uint32_t HashScreen(engine::Engine& engine) {
  Fnv h;
  h.Float(engine.GetTime().timeScale);
  const auto* ui = engine.GetSystem<engine::UiSystem>();
  if (ui == nullptr) return h.Value();
  for (const engine::Canvas* canvas : ui->Canvases()) {
    // A canvas kept across scenes is the app's (the sponsor overlay a window player adds),
    // not the game's screen: a session recorded in a window hashes as one played headless.
    if (!canvas->IsRootCanvas() || canvas->GetGameObject()->Persistent()) continue;
    // Goes one level deep and reads each child's own active flag, not whether its parents are
    // active.
    for (const engine::Transform* child : canvas->GetGameObject()->GetTransform()->Children()) {
      h.Text(child->GetGameObject()->Name());
      h.Word(child->GetGameObject()->ActiveSelf() ? 1u : 0u);
    }
  }
  return h.Value();
}

}  // namespace

std::string GameStateHash::Differences(const GameStateHash& other) const {
  std::string out;
  const auto add = [&out](bool differs, const char* name) {
    if (!differs) return;
    if (!out.empty()) out += ", ";
    out += name;
  };
  add(bodies != other.bodies, "bodies");
  add(stack != other.stack, "stack");
  add(saves != other.saves, "saves");
  add(screen != other.screen, "screen");
  return out;
}

GameStateHash HashGameState(engine::Engine& engine) {
  engine::World& world = engine.GetWorld();
  // The braces fill the fields in declaration order and all four are uint32_t, so a swapped pair
  // would compile and mislabel the parts.
  return GameStateHash{HashBodies(engine.GetSystem<engine::PhysicsWorld>()), HashStack(world),
                       HashSaves(), HashScreen(engine)};
}

}  // namespace stackrunner
