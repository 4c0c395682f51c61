// The physics world as one system: fixed steps driven by the engine, time scale, and the
// same inputs giving the same result.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Engine;
using engine::GameObject;
using physics_test::Body;
using physics_test::Box;
using physics_test::CubeBody;
using physics_test::Drive;
using physics_test::kStep;
using physics_test::TriggerJournal;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Destroys every coin it touches, as the runner's pick-up handler does.
class Collector : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.CompareTag("Coin")) engine::Object::Destroy(other.GetGameObject());
  }
};

struct Hash {
  uint64_t value = 1469598103934665603ull;  // FNV-1a
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void Add(const glm::vec3& v) { Add(&v, sizeof v); }
  void Add(const glm::quat& q) { Add(&q, sizeof q); }
  void Add(const std::string& s) { Add(s.data(), s.size()); }
};

// A seeded headless run: a runner with a stack and a pick-up volume drives into a wall past
// coins and turns, a box is thrown off the wall, a ball is fired. Hashes every body's place
// each frame and the trigger journal.
uint64_t RunScenario(float throwForce, bool skipStillFriction = true, bool sleeping = true) {
  std::vector<std::string> journal;
  Hash hash;
  {
    Engine e;
    engine::PhysicsWorld::Current()->SolverSettings().skipStillFriction = skipStillFriction;
    engine::PhysicsWorld::Current()->SolverSettings().sleeping = sleeping;
    physics_test::GroundAlongZ(-10.f, 60.f);
    Box("wall", {0.f, 1.f, 12.5f}, {6.f, 2.f, 1.f});
    for (int row = 0; row < 2; ++row) Box("wallbox", {3.f, 0.5f + static_cast<float>(row), 20.f});
    engine::BoxCollider* loose = Box("loose", {3.f, 2.5f, 20.f});
    Body(loose, false)->AddForce({0.f, 0.f, throwForce});
    for (int i = 0; i < 8; ++i) {
      engine::BoxCollider* coin =
          Box("coin", {0.f, 1.f, 3.f + 2.f * static_cast<float>(i)}, glm::vec3(0.5f), true);
      coin->GetGameObject()->SetTag("Coin");
      coin->GetGameObject()->AddComponent<TriggerJournal>(journal, "coin" + std::to_string(i));
    }
    physics_test::Runner r = physics_test::MakeRunner(6, CubeBody::FreezeRotation);
    r.root->AddComponent<Drive>(7.f, 2.5f);
    engine::BoxCollider* volume =
        Box("volume", glm::vec3(0.f), {1.2f, 7.f, 1.2f}, true, r.root->GetTransform());
    volume->GetTransform()->SetLocalPosition({0.f, 3.f, 0.f});
    volume->GetGameObject()->AddComponent<Collector>();
    volume->GetGameObject()->AddComponent<TriggerJournal>(journal, "volume");
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform()->SetPosition({-2.f, 3.f, 0.f});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    Body(ball->GetTransform(), false)->AddForce({0.5f, 2.f, 8.f}, engine::ForceMode::Impulse);

    for (int frame = 0; frame < 300; ++frame) {
      e.Step(kFrame);
      for (GameObject* cube : r.cubes) {
        hash.Add(cube->GetTransform()->Position());
        hash.Add(cube->GetTransform()->Rotation());
        if (auto* rb = cube->GetComponent<engine::Rigidbody>()) hash.Add(rb->velocity);
      }
      hash.Add(loose->GetTransform()->Position());
      hash.Add(loose->GetTransform()->Rotation());
      hash.Add(loose->GetComponent<engine::Rigidbody>()->angularVelocity);
      hash.Add(ball->GetTransform()->Position());
    }
  }
  for (const std::string& line : journal) hash.Add(line);
  return hash.value;
}

TEST(PhysicsWorld, SameInputsGiveTheSameRunBitForBit) {
  const uint64_t first = RunScenario(400.f);
  EXPECT_EQ(RunScenario(400.f), first);
  EXPECT_NE(RunScenario(300.f), first) << "the hash sees what the simulation does";
  EXPECT_EQ(RunScenario(400.f, false), first)
      << "skipping the friction rows that apply nothing changes no bit";
  EXPECT_EQ(RunScenario(400.f, true, false), first) << "sleeping changes no bit";
}

TEST(PhysicsWorld, TimeScaleZeroFreezesThePhysics) {
  Engine e;
  engine::Rigidbody* rb = Body(Box("box", {0.f, 5.f, 0.f}), false);
  rb->velocity = {1.f, 0.f, 0.f};
  e.Step(kStep);
  const glm::vec3 before = rb->GetTransform()->Position();
  const glm::vec3 velocity = rb->velocity;
  engine::Time::SetTimeScale(0.f);
  rb->AddForce({0.f, 100.f, 0.f}, engine::ForceMode::VelocityChange);
  for (int i = 0; i < 30; ++i) e.Step(kFrame);
  EXPECT_EQ(rb->GetTransform()->Position(), before);
  EXPECT_EQ(rb->velocity, velocity);
  engine::Time::SetTimeScale(1.f);
  e.Step(kStep);
  EXPECT_GT(rb->velocity.y, 90.f) << "the pending change applies at the next step";
}

TEST(PhysicsWorld, StepsFollowScaledTime) {
  Engine e;
  engine::Rigidbody* rb = Body(Box("box", {0.f, 0.f, 0.f}), false);
  rb->useGravity = false;
  rb->velocity = {1.f, 0.f, 0.f};
  engine::Time::SetTimeScale(0.5f);
  for (int i = 0; i < 10; ++i) e.Step(0.04f);  // 0.2 s of scaled time: 10 steps
  EXPECT_NEAR(rb->GetTransform()->Position().x, 0.2f, 1e-5f);
}

}  // namespace

namespace {

// A cube resting on a floor under a parent node; `change` takes the floor away in one way
// after the floor stood still long enough to be kept from step to step.
struct FloorChange {
  const char* what;
  void (*change)(engine::BoxCollider& floor, engine::Transform& parent, engine::Transform& far);
};

}  // namespace

// The physics keeps a static collider's shape while its transforms do not change: every way
// of moving it, its parent or its shape is seen at the next step.
TEST(PhysicsWorld, AStillColliderIsSeenAgainOnceItOrItsParentsChange) {
  const FloorChange changes[] = {
      {"nothing", [](engine::BoxCollider&, engine::Transform&, engine::Transform&) {}},
      {"floor moved",
       [](engine::BoxCollider& f, engine::Transform&, engine::Transform&) {
         f.GetTransform()->SetPosition({0.f, -0.5f, 40.f});
       }},
      {"parent moved",
       [](engine::BoxCollider&, engine::Transform& p, engine::Transform&) {
         p.SetLocalPosition({40.f, 0.f, 0.f});
       }},
      {"parent turned",
       [](engine::BoxCollider&, engine::Transform& p, engine::Transform&) {
         p.SetLocalEulerAngles({0.f, 0.f, 90.f});
       }},
      {"parent scaled", [](engine::BoxCollider&, engine::Transform& p,
                           engine::Transform&) { p.SetLocalScale(glm::vec3(0.1f)); }},
      {"grandparent moved",
       [](engine::BoxCollider&, engine::Transform& p, engine::Transform&) {
         p.Parent()->SetLocalPosition({0.f, 0.f, -40.f});
       }},
      {"floor moved under a far node",
       [](engine::BoxCollider& f, engine::Transform&, engine::Transform& far) {
         f.GetTransform()->SetParent(&far, false);
       }},
      {"floor shrunk", [](engine::BoxCollider& f, engine::Transform&,
                          engine::Transform&) { f.size = glm::vec3(0.1f); }},
      {"floor's centre moved",
       [](engine::BoxCollider& f, engine::Transform&, engine::Transform&) {
         f.center = {0.f, 0.f, 30.f};
       }},
      {"floor made a trigger",
       [](engine::BoxCollider& f, engine::Transform&, engine::Transform&) { f.isTrigger = true; }},
  };
  for (const FloorChange& c : changes) {
    SCOPED_TRACE(c.what);
    Engine e;
    GameObject* level = GameObject::Create("level");
    GameObject* parent = GameObject::Create("track", level->GetTransform());
    parent->GetTransform()->SetPosition({0.f, -1.f, 0.f});  // the floor's top is above it
    GameObject* far = GameObject::Create("far");
    far->GetTransform()->SetPosition({0.f, 0.f, 100.f});
    engine::BoxCollider* floor =
        Box("floor", {0.f, -0.5f, 0.f}, {4.f, 1.f, 4.f}, false, parent->GetTransform());
    engine::BoxCollider* cube = Box("cube", {0.f, 0.5f, 0.f});
    Body(cube, false, engine::RigidbodyConstraints::FreezeRotation);
    for (int i = 0; i < 20; ++i) e.Step(kStep);
    const glm::vec3 rested = cube->GetTransform()->Position();
    EXPECT_NEAR(rested.y, 0.5f, 1e-3f) << "rests on the floor";
    c.change(*floor, *parent->GetTransform(), *far->GetTransform());
    for (int i = 0; i < 10; ++i) e.Step(kStep);
    const glm::vec3 after = cube->GetTransform()->Position();
    if (std::strcmp(c.what, "nothing") == 0)
      EXPECT_EQ(after, rested) << "a resting cube on a still floor stays exactly still";
    else
      EXPECT_GT(glm::length(after - rested), 0.01f) << "the floor changed under the cube";
  }
}

// A still floor moved under another node (keeping its place) goes with that node from then
// on: a move of the new parent long after is seen, one of the old parent is not.
TEST(PhysicsWorld, AStillColliderFollowsTheNodeItWasMovedUnder) {
  Engine e;
  GameObject* before = GameObject::Create("before");
  GameObject* after = GameObject::Create("after");
  engine::BoxCollider* floor =
      Box("floor", {0.f, -0.5f, 0.f}, {4.f, 1.f, 4.f}, false, before->GetTransform());
  engine::BoxCollider* cube = Box("cube", {0.f, 0.5f, 0.f});
  Body(cube, false, engine::RigidbodyConstraints::FreezeRotation);
  for (int i = 0; i < 20; ++i) e.Step(kStep);
  floor->GetTransform()->SetParent(after->GetTransform(), true);
  for (int i = 0; i < 20; ++i) e.Step(kStep);
  const glm::vec3 rested = cube->GetTransform()->Position();
  EXPECT_NEAR(rested.y, 0.5f, 1e-3f) << "rests on the floor, which kept its place";
  before->GetTransform()->SetPosition({0.f, 0.f, 40.f});
  for (int i = 0; i < 10; ++i) e.Step(kStep);
  EXPECT_EQ(cube->GetTransform()->Position(), rested) << "the old parent moved alone";
  after->GetTransform()->SetPosition({0.f, 0.f, 40.f});
  for (int i = 0; i < 10; ++i) e.Step(kStep);
  EXPECT_LT(cube->GetTransform()->Position().y, rested.y - 0.1f) << "the floor went with it";
}

// A kinematic wall that stood still for a while and is then moved into a resting cube
// pushes it, and one moved away lets it through: still bodies are kept like statics.
TEST(PhysicsWorld, AKinematicBodyThatStoodStillPushesOnceItMoves) {
  Engine e;
  physics_test::GroundAlongZ(-10.f, 20.f);
  engine::BoxCollider* wall = Box("wall", {0.f, 0.5f, 3.f}, {4.f, 1.f, 1.f});
  Body(wall, true);
  engine::BoxCollider* cube = Box("cube", {0.f, 0.5f, 0.f});
  Body(cube, false, engine::RigidbodyConstraints::FreezeRotation);
  for (int i = 0; i < 20; ++i) e.Step(kStep);
  const float z0 = cube->GetTransform()->Position().z;
  for (int i = 0; i < 20; ++i) {
    wall->GetTransform()->Translate({0.f, 0.f, -0.15f});
    e.Step(kStep);
  }
  EXPECT_LT(cube->GetTransform()->Position().z, z0 - 0.5f) << "pushed back by the wall";
  EXPECT_LE(cube->GetTransform()->Position().z + 0.5f,
            wall->GetTransform()->Position().z - 0.5f + 0.01f)
      << "kept out of the wall";
}

// A kinematic platform that stood still is not looked at again until something of it
// changes: each way of changing it is seen at the next step by the cube resting on it (the
// platform's collider sits on the body's own object, so it is placed from the body's pose).
TEST(PhysicsWorld, AStillKinematicBodyIsSeenAgainOnceAnythingOfItChanges) {
  struct Change {
    const char* what;
    bool moves;  // the cube leaves its rest
    void (*change)(engine::Rigidbody& platform, engine::Transform& parent);
  };
  const Change changes[] = {
      {"nothing", false, [](engine::Rigidbody&, engine::Transform&) {}},
      {"a force given (a kinematic body drops it)", false,
       [](engine::Rigidbody& p, engine::Transform&) {
         p.AddForce({0.f, 500.f, 0.f}, engine::ForceMode::Impulse);
       }},
      {"moved away", true,
       [](engine::Rigidbody& p, engine::Transform&) {
         p.GetTransform()->SetPosition({30.f, -0.5f, 0.f});
       }},
      {"its parent moved away", true,
       [](engine::Rigidbody&, engine::Transform& parent) {
         parent.SetPosition({0.f, 0.f, 30.f});
       }},
      {"turned dynamic", true,
       [](engine::Rigidbody& p, engine::Transform&) { p.isKinematic = false; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Engine e;
    GameObject* parent = GameObject::Create("parent");
    engine::BoxCollider* floor =
        Box("platform", {0.f, -0.5f, 0.f}, {4.f, 1.f, 4.f}, false, parent->GetTransform());
    engine::Rigidbody* platform = Body(floor, true);
    engine::BoxCollider* cube = Box("cube", {0.f, 0.5f, 0.f});
    Body(cube, false, engine::RigidbodyConstraints::FreezeRotation);
    for (int i = 0; i < 20; ++i) e.Step(kStep);
    const glm::vec3 rested = cube->GetTransform()->Position();
    EXPECT_NEAR(rested.y, 0.5f, 1e-3f) << "rests on the platform";
    c.change(*platform, *parent->GetTransform());
    for (int i = 0; i < 10; ++i) e.Step(kStep);
    const glm::vec3 after = cube->GetTransform()->Position();
    if (c.moves)
      EXPECT_LT(after.y, rested.y - 0.01f) << "the platform changed under the cube";
    else
      EXPECT_EQ(after, rested) << "a resting cube on a still platform stays exactly still";
    // Forces given while kinematic are dropped, not kept for when it turns dynamic.
    platform->isKinematic = false;
    e.Step(kStep);
    EXPECT_LE(platform->velocity.y, 0.f) << "falls, with no force left over";
  }
}

// Two colliders without a dynamic body that stood still long enough to be kept apart by the
// broad phase (a static sphere and a kinematic wall) meet as a trigger pair as soon as a
// shape's own values or a trigger flag say so, though neither transform moved.
TEST(PhysicsWorld, AStillPairWithoutADynamicBodyMeetsOnceAShapeOrFlagChanges) {
  struct Change {
    const char* what;
    float radius;  // the sphere's at the start
    bool sphereIsTrigger;
    void (*change)(engine::SphereCollider&, engine::BoxCollider&);
  };
  const Change changes[] = {
      {"sphere grown", 0.5f, true,
       [](engine::SphereCollider& s, engine::BoxCollider&) { s.radius = 1.6f; }},
      {"sphere's centre moved", 0.5f, true,
       [](engine::SphereCollider& s, engine::BoxCollider&) {
         s.center = {1.2f, 0.f, 0.f};
       }},
      {"wall made a trigger", 1.6f, false,
       [](engine::SphereCollider&, engine::BoxCollider& w) { w.isTrigger = true; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> journal;
    Engine e;
    GameObject* ball = GameObject::Create("sphere");
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->radius = c.radius;
    sphere->isTrigger = c.sphereIsTrigger;
    engine::BoxCollider* wall = Box("wall", {2.f, 0.f, 0.f});
    Body(wall, true);
    wall->GetGameObject()->AddComponent<TriggerJournal>(journal, "wall");
    for (int i = 0; i < 80; ++i) e.Step(kStep);  // long enough to join the still set
    EXPECT_TRUE(journal.empty()) << "no trigger overlap yet";
    c.change(*sphere, *wall);
    e.Step(kStep);
    EXPECT_EQ(journal, std::vector<std::string>{"wall.Enter(sphere)"});
  }
}
