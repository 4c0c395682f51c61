/*
 * Moves, expires and emits particles on the CPU. Simulate steps the live particles first, then
 * walks the timeline and calls Emit, which creates them one by one through EmitOne. Every random
 * choice comes from the single rngState_ sequence, so adding, removing or reordering a draw
 * changes all later particles of a given seed.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;        // world units per second squared
constexpr float kShortestCycle = 0.01f;  // seconds; a zero duration would never advance

// Spreads a small seed over all 32 bits so nearby seeds give unrelated sequences.
uint32_t MixSeed(uint32_t seed) {
  uint32_t z = seed + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  return z != 0 ? z : 0x6D2B79F5u;  // xorshift must not start at 0
}

}  // namespace

void ParticleSystem::Play() {
  // After Stop this restarts the cycle and the random sequence, but particles still alive stay in
  // the pool.
  if (emitting_) return;
  emitting_ = true;
  playing_ = true;
  elapsed_ = 0.0;
  rateAccumulator_ = 0.f;
  rngState_ = MixSeed(randomSeed);
}

void ParticleSystem::Stop() {
  emitting_ = false;
  // IsPlaying turns false at once, while Simulate, which does not test playing_, keeps ageing the
  // particles that are left.
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextFloat() {
  // xorshift32: small, fast and the same on every platform.
  rngState_ ^= rngState_ << 13;
  rngState_ ^= rngState_ >> 17;
  rngState_ ^= rngState_ << 5;
  // Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215/16777216,
  // so 1 is never returned.
  return static_cast<float>(rngState_ >> 8) * (1.f / 16777216.f);
}

float ParticleSystem::Draw(const FloatRange& range) {
  // An equal or reversed range consumes no random number, so turning a range into a constant
  // shifts the draws after it.
  if (range.max <= range.min) return range.min;
  return range.min + (range.max - range.min) * NextFloat();
}

void ParticleSystem::EmitOne() {
  if (maxParticles <= 0) return;
  if (particles_.capacity() < static_cast<size_t>(maxParticles))
    particles_.reserve(static_cast<size_t>(maxParticles));
  // A full pool drops the new particle before any random number is drawn.
  if (particles_.size() >= static_cast<size_t>(maxParticles)) return;

  const float twoPi = glm::two_pi<float>();
  glm::vec3 position(0.f);
  glm::vec3 direction(0.f, 1.f, 0.f);
  if (shape == ParticleShape::Cone) {
    // Uniform over the disc, and uniform over the spherical cap of the cone's half-angle.
    const float r = shapeRadius * std::sqrt(NextFloat());
    const float a = twoPi * NextFloat();
    position = {r * std::cos(a), 0.f, r * std::sin(a)};
    const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.f, 180.f)));
    // Equal steps of the cosine cover equal areas of a sphere. At 60 degrees cosMax is 0.5, so a
    // draw of 0.5 gives 0.75; at 0 degrees every particle goes straight up.
    const float cosTheta = 1.f - NextFloat() * (1.f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = twoPi * NextFloat();
    direction = {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  } else {
    const float z = 2.f * NextFloat() - 1.f;
    const float phi = twoPi * NextFloat();
    const float s = std::sqrt(std::max(0.f, 1.f - z * z));
    direction = {s * std::cos(phi), z, s * std::sin(phi)};
    // Volume grows with the cube of the radius, so a draw of 0.125 lands at half the radius.
    // Reusing direction makes the particle fly away from the centre.
    position = direction * (shapeRadius * std::cbrt(NextFloat()));
  }

  Particle p;
  const float speed = Draw(startSpeed);
  if (simulationSpace == SimulationSpace::World) {
    const Transform* t = GetTransform();
    p.position = t->TransformPoint(position);
    // Only the rotation is applied, so the object's scale does not change the speed.
    p.velocity = t->Rotation() * direction * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(Draw(startLifetime), 1e-4f);
  p.startSize = Draw(startSize);
  if (randomColors.empty()) {
    p.startColor = startColor;
  } else {
    const size_t n = randomColors.size();
    // With 3 colours a draw of 0.5 gives 1.5, so index 1; min holds the index at the last colour.
    p.startColor = randomColors[std::min(n - 1, static_cast<size_t>(NextFloat() * n))];
  }
  particles_.push_back(p);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.startSize * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

glm::mat4 ParticleSystem::ParticleToWorld() const {
  if (simulationSpace == SimulationSpace::World) return glm::mat4(1.f);
  return GetTransform()->LocalToWorld();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.f) return;

  // Live particles first: age, expire, fall and move.
  if (!particles_.empty()) {
    glm::vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Local velocities are turned by the object when drawn, so gravity is turned the opposite way
    // first and still pulls along world -y.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.f)
      gravity = glm::inverse(GetTransform()->Rotation()) * gravity;
    for (size_t i = 0; i < particles_.size();) {
      Particle& p = particles_[i];
      p.age += dt;
      if (p.age >= p.lifetime) {
        p = particles_.back();
        particles_.pop_back();
        // i stays put, so the particle just moved into this slot is also stepped this frame.
        continue;
      }
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      ++i;
    }
  }

  // Then the timeline, cycle by cycle if the frame crosses the end of one.
  const double cycle = std::max(duration, kShortestCycle);
  double remaining = dt;
  // With a duration of 1, elapsed_ at 0.9 and dt 0.3, a looping system runs the slices 0.9 to 1.0
  // and 0 to 0.2, so a burst at time 0 fires in the second.
  while (emitting_ && remaining > 0.0) {
    const double begin = elapsed_;
    const double end = std::min(cycle, begin + remaining);
    const bool cycleEnds = end >= cycle;
    for (const ParticleBurst& b : bursts) {
      // Each burst fires in the one slice [begin, end) holding its time; the last slice of
      // a cycle also holds a burst at exactly its end.
      if (b.time >= begin && (b.time < end || (cycleEnds && b.time <= cycle))) Emit(b.count);
    }
    rateAccumulator_ += emissionRate * static_cast<float>(end - begin);
    // At 10 per second a slice of 0.25 s owes 2.5 particles: 2 are emitted and 0.5 is carried
    // over.
    const int streamed = static_cast<int>(rateAccumulator_);
    rateAccumulator_ -= static_cast<float>(streamed);
    Emit(streamed);
    remaining -= end - begin;
    elapsed_ = end;
    if (cycleEnds) {
      if (looping)
        elapsed_ = 0.0;
      else
        emitting_ = false;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Register(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Unregister(this);
  // Without this emitting_ could stay set, and the Play in the next OnEnable would return at once.
  Stop();
  Clear();
}

}  // namespace engine
