#pragma once
/// ContactSolverSettings: the tuning of the physics world's contact solver, read and set
/// through PhysicsWorld::SolverSettings.

namespace engine {

/// Tuning of the solver (world units and seconds).
struct ContactSolverSettings {
  int velocityIterations = 8;
  int positionIterations = 4;
  /// Penetration left alone, so resting contacts do not fight over rounding errors.
  float linearSlop = 0.001f;
  /// A supported body slower than this stops (units/s): resting stacks stay exactly still.
  float restSpeed = 0.01f;
  /// A supported body turning slower than this stops turning (radians/s).
  float restAngularSpeed = 0.05f;
  /// Damping of the turning of a body pressed against something (1/s): a box rolling on the
  /// ground comes to rest.
  float contactAngularDamping = 3.f;
  /// Leave out friction rows that would apply nothing (no tangential motion, no impulse yet):
  /// the same results bit for bit, only faster. Off only to check exactly that.
  bool skipStillFriction = true;
  /// Let resting bodies sleep: a dynamic body that came out of a step exactly as it went in,
  /// with no other dynamic body near, leaves the steps until something could change that.
  /// The same results bit for bit, only faster. Off only to check exactly that.
  bool sleeping = true;

  bool operator==(const ContactSolverSettings&) const = default;
};

}  // namespace engine
