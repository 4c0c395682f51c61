#pragma once
/// ContactSolver: moves the step's dynamic bodies by their velocities while keeping them out
/// of each other and out of static and kinematic colliders. Internal to the physics module.

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/StepState.h"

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
};

/// Solves `contacts` (sorted bottom up) for `bodies` over a step of `dt` seconds, with `up`
/// the unit direction against gravity: fills each dynamic body's delta, velocity and new
/// rotation. `dynamicBodies` lists the indices of the dynamic ones, in order.
void SolveContacts(std::vector<StepBody>& bodies, const std::vector<int>& dynamicBodies,
                   std::vector<Contact>& contacts, const glm::vec3& up, float dt,
                   const ContactSolverSettings& settings);

}  // namespace engine
