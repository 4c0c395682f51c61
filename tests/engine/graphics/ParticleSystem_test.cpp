/*
 * Runs particle systems inside a real Engine at a fixed frame length and checks counts, motion and
 * looks against numbers worked out by hand. Make builds an effect that emits nothing unless the
 * test asks for it, Frames advances the engine, and the test then reads the live particles. On the
 * frame it is born a particle has age 0 and has not moved, so n frames after Play a particle from
 * a burst at 0 has aged n - 1 frames.
 */
#include "engine/graphics/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so cycle and life ends fall on frames

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Configures a system on an inactive object, then activates it (as content loading does),
  // so playOnAwake sees the configured fields.
  ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure) {
    GameObject* go = GameObject::Create("effect");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    // A neutral start: no stream, and a life far longer than the tests run, so counts change only
    // through what configure sets. It is called after these lines and can replace both values.
    ps->emissionRate = 0.f;
    ps->startLifetime = 100.f;
    configure(*ps);
    go->SetActive(true);
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kFrame);
  }

  Engine engine_;
};

TEST_F(ParticleSystemTest, BurstsAndStreamsEmitTheirCounts) {
  struct Case {
    const char* what;
    float duration;
    bool looping;
    std::vector<ParticleBurst> bursts;
    float rate;
    int frames;
    int want;
  } cases[] = {
      {"a burst at 0 fires on the first frame", 1.f, false, {{0.f, 10}}, 0.f, 1, 10},
      {"and only once", 1.f, false, {{0.f, 10}}, 0.f, 20, 10},
      {"a later burst waits for its time", 1.f, false, {{0.f, 5}, {0.5f, 7}}, 0.f, 3, 5},
      {"then fires", 1.f, false, {{0.f, 5}, {0.5f, 7}}, 0.f, 5, 12},
      {"a burst at the end of the cycle fires", 1.f, false, {{1.f, 4}}, 0.f, 8, 4},
      {"a looping burst fires every cycle", 1.f, true, {{0.f, 3}}, 0.f, 20, 9},
      {"a stream emits its rate per second", 10.f, false, {}, 10.f, 8, 10},
      {"a non-looping stream stops at the end", 1.f, false, {}, 10.f, 24, 10},
      {"a looping stream carries on", 1.f, true, {}, 10.f, 24, 30},
  };
  // Frames times 0.125 s gives the time reached. Twenty frames are 2.5 s, so a looping 1 s cycle
  // starts at 0, 1 and 2 and its burst of 3 gives 9. Three frames are 0.375 s, short of the burst
  // at 0.5; five are 0.625 s, past it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.duration = c.duration;
      p.looping = c.looping;
      p.bursts = c.bursts;
      p.emissionRate = c.rate;
    });
    Frames(c.frames);
    EXPECT_EQ(ps->ParticleCount(), c.want);
    Object::Destroy(ps->GetGameObject());
    Frames(1);
  }
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.duration = 1.f;
    p.looping = false;
    p.bursts = {{0.f, 10}};
    p.startLifetime = 0.5f;
  });
  Frames(4);  // born on frame 1, aged 0.375 s
  EXPECT_EQ(ps->ParticleCount(), 10);
  Frames(1);  // aged 0.5 s
  // An age equal to the lifetime already counts as expired: 4 x 0.125 = 0.5.
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsPlaying()) << "its cycle is not over";
  // Makes eight frames in all, 1 s, which ends the cycle.
  Frames(3);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_FALSE(ps->IsPlaying()) << "cycle over and no particle left";
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveAndPlayStartsOver) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.bursts = {{0.f, 6}};
    p.emissionRate = 8.f;
  });
  Frames(2);
  // The burst of 6, plus a stream of 8 x 0.125 = 1 particle in each of the two frames.
  EXPECT_EQ(ps->ParticleCount(), 8);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  Frames(4);
  EXPECT_EQ(ps->ParticleCount(), 8) << "no new particles, the old ones live on";
  ps->Play();
  EXPECT_FLOAT_EQ(ps->CycleTime(), 0.f);
  Frames(1);
  // 8 survivors, 6 from the burst and 1 from the stream.
  EXPECT_EQ(ps->ParticleCount(), 15) << "the burst at 0 fires again";
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ActivationPlaysAndDeactivationClears) {
  ParticleSystem* ps = Make([](ParticleSystem& p) { p.bursts = {{0.f, 5}}; });
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 5);
  ps->GetGameObject()->SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(GraphicsSystem::Current()->ParticleSystems().empty());
  // playOnAwake acts on this second activation too, so the cycle starts over and the burst fires
  // again.
  ps->GetGameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 5);

  ParticleSystem* idle = Make([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.bursts = {{0.f, 5}};
  });
  Frames(1);
  EXPECT_EQ(idle->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PoolCapsTheCount) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.maxParticles = 20;
    p.bursts = {{0.f, 50}};
  });
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheSharedRandomIsUntouched) {
  const auto positions = [&](uint32_t seed) {
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.randomSeed = seed;
      p.bursts = {{0.f, 8}};
      p.startSpeed = FloatRange(1.f, 4.f);
      p.shape = ParticleShape::Sphere;
    });
    Frames(3);
    std::vector<glm::vec3> out;
    for (const Particle& p : ps->Particles()) out.push_back(p.position);
    return out;
  };
  // Records what the shared generator gives first after seed 99, then seeds it again. If emitting
  // drew even one number from it, the next Value would no longer match.
  Random::Seed(99);
  const float expected = Random::Value();
  Random::Seed(99);
  const auto first = positions(7);
  EXPECT_EQ(Random::Value(), expected);
  EXPECT_EQ(positions(7), first);
  EXPECT_NE(positions(8), first);
}

TEST_F(ParticleSystemTest, ShapesAimParticles) {
  // A narrow cone on an object turned so that its +y points along world -x.
  ParticleSystem* cone = Make([](ParticleSystem& p) {
    p.simulationSpace = SimulationSpace::World;
    p.shapeAngle = 0.f;
    p.shapeRadius = 0.f;
    p.startSpeed = 2.f;
    p.bursts = {{0.f, 4}};
  });
  Transform* t = cone->GetTransform();
  t->SetPosition({5.f, 0.f, 0.f});
  t->SetEulerAngles({0.f, 0.f, 90.f});
  // Starts the cycle over now that the object is turned, so the burst at 0 is thrown from the new
  // pose.
  cone->Stop();
  cone->Clear();
  cone->Play();
  Frames(1);
  // A quarter turn about z takes +y to -x, so speed 2 becomes (-2, 0, 0). With angle and radius 0
  // there is no spread, and the particles start at the object's own position.
  for (const Particle& p : cone->Particles()) {
    EXPECT_NEAR(glm::distance(p.position, glm::vec3(5.f, 0.f, 0.f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(p.velocity, glm::vec3(-2.f, 0.f, 0.f)), 0.f, 1e-5f);
  }

  ParticleSystem* ball = Make([](ParticleSystem& p) {
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 0.5f;
    p.bursts = {{0.f, 30}};
  });
  Frames(1);
  for (const Particle& p : ball->Particles()) {
    // Holds on the birth frame; later the outward speed can carry particles past the radius.
    EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f);
    EXPECT_GT(glm::dot(glm::normalize(p.velocity), glm::normalize(p.position)), 0.999f)
        << "thrown outwards";
  }
}

TEST_F(ParticleSystemTest, GravityAndOverLifetimeChanges) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.startSpeed = 0.f;
    p.gravityModifier = 1.f;
    p.startLifetime = 2.f;
    p.startSize = 0.4f;
    p.startColor = Color(1.f, 0.5f, 0.f, 1.f);
    p.colorOverLifetime = Gradient::Between(kWhite, Color(1.f, 1.f, 1.f, 0.f));
    p.sizeOverLifetime = Curve::Linear(1.f, 0.f);
    p.bursts = {{0.f, 1}};
  });
  Frames(1 + 8);  // born, then one second
  ASSERT_EQ(ps->ParticleCount(), 1);
  const Particle& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-4f);
  // A loose bound, as the result depends on the order of integration: over 8 frames, adding
  // gravity before each move gives about -5.52 and after it about -4.29, while the exact fall is
  // about -4.9.
  EXPECT_LT(p.position.y, -4.f);
  // Half of the 2 s life is over: alpha is halfway from 1 to 0, green stays 0.5 x 1, and size is
  // 0.4 x 0.5 = 0.2.
  EXPECT_FLOAT_EQ(ps->ColorOf(p).a, 0.5f);
  EXPECT_FLOAT_EQ(ps->ColorOf(p).g, 0.5f);
  EXPECT_FLOAT_EQ(ps->SizeOf(p), 0.2f);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesEffectsUnlessUnscaled) {
  ParticleSystem* scaled = Make([](ParticleSystem& p) { p.emissionRate = 8.f; });
  ParticleSystem* unscaled = Make([](ParticleSystem& p) {
    p.emissionRate = 8.f;
    p.useUnscaledTime = true;
  });
  Time::SetTimeScale(0.f);
  // Unscaled time still gains 0.125 s a frame, so a rate of 8 emits one particle each time, 4 in
  // all.
  Frames(4);
  EXPECT_EQ(scaled->ParticleCount(), 0);
  EXPECT_EQ(unscaled->ParticleCount(), 4);
}

}  // namespace
}  // namespace engine
