#pragma once
/// ParticleSystem: bursts and streams of small coloured sprites (confetti, sparkles, puffs),
/// simulated on the CPU every frame and drawn by the renderer as camera-facing squares.
///
/// Design
/// - Timeline: Play starts a cycle of `duration` seconds. During it, `emissionRate` particles
///   per second stream out (fractions carry over between frames) and each burst emits its
///   `count` once when the cycle passes its `time`. A looping system starts the next cycle at
///   once; a non-looping one stops emitting at the end of its cycle.
/// - Each particle is born at a random point of the shape (a cone opening along local +y
///   from a disc of `shapeRadius`, or a ball of `shapeRadius` throwing outwards) with
///   `startSpeed` along its direction, and lives `startLifetime` seconds. Gravity pulls it
///   along world -y at 9.81 x `gravityModifier`; its colour is its start colour times
///   `colorOverLifetime`, its size `startSize` times `sizeOverLifetime`, both at age/lifetime.
/// - Order within a frame: existing particles age, expire (age >= lifetime) and move; then the
///   timeline emits new ones at age 0. Expired particles are removed by swapping the last one
///   into their place, so the order changes but stays deterministic.
/// - Randomness comes from the system's own generator, restarted from `randomSeed` whenever
///   Play starts from the beginning; it never touches the engine's shared Random, so effects
///   cannot change the game's random outcomes. The same inputs give the same particles.
/// - Time is scaled (a paused game freezes effects) unless `useUnscaledTime`.
/// - Storage is a pool of `maxParticles`, reserved on first emission: no allocation per frame.
/// - Activating the object plays the system when `playOnAwake`; deactivating it stops and
///   clears it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Curve.h"
#include "engine/graphics/Gradient.h"

namespace engine {

template <class T>
class TypeDescriptor;

/// A value drawn uniformly between min and max for each particle (equal: a constant).
struct FloatRange {
  float min = 0.f;
  float max = 0.f;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a range
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

/// Where particles are born and which way they fly.
enum class ParticleShape { Cone, Sphere };
/// Whether particles move with the object (Local) or stay where they were born (World).
enum class SimulationSpace { Local, World };

/// A number of particles emitted at once at a time of the cycle.
struct ParticleBurst {
  float time = 0.f;  ///< seconds into the cycle
  int count = 10;
};

/// One live particle. Positions and velocities are in the simulation space.
struct Particle {
  glm::vec3 position{0.f};  ///< world units
  glm::vec3 velocity{0.f};  ///< world units per second
  Color startColor = kWhite;
  float startSize = 1.f;  ///< world units
  float age = 0.f;        ///< seconds
  float lifetime = 1.f;   ///< seconds
};

class ParticleSystem : public Component {
 public:
  const char* TypeName() const override { return "ParticleSystem"; }
  /// Declares the fields content files set (engine/graphics/GraphicsContent.cpp).
  static void Describe(TypeDescriptor<ParticleSystem>& d);

  float duration = 5.f;  ///< seconds of a cycle
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime = 5.f;  ///< seconds
  FloatRange startSpeed = 5.f;     ///< world units per second
  FloatRange startSize = 1.f;      ///< world units across
  Color startColor = kWhite;
  /// When not empty, each particle takes one of these at random instead of startColor.
  std::vector<Color> randomColors;
  Gradient colorOverLifetime;                     ///< multiplies the start colour
  Curve sizeOverLifetime = Curve::Constant(1.f);  ///< multiplies the start size
  float emissionRate = 10.f;                      ///< particles per second of the cycle
  std::vector<ParticleBurst> bursts;
  float gravityModifier = 0.f;  ///< multiple of 9.81 world units/s² downwards
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.f;  ///< degrees, half-angle of the cone
  float shapeRadius = 1.f;  ///< world units (cone base or sphere)
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  uint32_t randomSeed = 1;
  bool useUnscaledTime = false;

  /// Starts a cycle from the beginning, unless it is already emitting.
  void Play();
  /// Stops emitting; particles already out live their lives.
  void Stop();
  /// Removes every particle (the timeline is left as it is).
  void Clear();
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count);

  /// From Play until Stop; a non-looping system also stops playing once its cycle is over
  /// and its last particle died.
  bool IsPlaying() const { return emitting_ || (playing_ && !particles_.empty()); }
  /// Still inside a cycle and emitting.
  bool IsEmitting() const { return emitting_; }
  /// Seconds into the current cycle.
  float CycleTime() const { return static_cast<float>(elapsed_); }

  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Current colour and size of a particle (after the over-lifetime changes).
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  /// Maps particle positions to the world: identity in World space, the object's
  /// local-to-world matrix in Local space.
  glm::mat4 ParticleToWorld() const;

  /// Advances the simulation by `dt` seconds (the graphics system calls it every frame with
  /// the frame's scaled or unscaled time; tests may call it directly).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  float NextFloat();  // uniform in [0, 1)
  float Draw(const FloatRange& range);

  std::vector<Particle> particles_;
  double elapsed_ = 0.0;         // seconds into the cycle
  float rateAccumulator_ = 0.f;  // fractional particles owed by the stream
  uint32_t rngState_ = 1;
  bool emitting_ = false;
  bool playing_ = false;
};

}  // namespace engine
