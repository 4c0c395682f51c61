#pragma once
/// ContactSolver: moves the step's dynamic bodies by their velocities while keeping them out
/// of each other and out of static and kinematic colliders. Internal to the physics module.

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ContactSolverSettings.h"
#include "engine/physics/internal/StepState.h"

namespace engine {

/// Solves `contacts` (sorted bottom up) for `bodies` over a step of `dt` seconds, with `up`
/// the unit direction against gravity: fills each dynamic body's delta, velocity and new
/// rotation. `dynamicBodies` lists the indices of the dynamic ones, in order.
void SolveContacts(std::vector<StepBody>& bodies, const std::vector<int>& dynamicBodies,
                   std::vector<Contact>& contacts, const glm::vec3& up, float dt,
                   const ContactSolverSettings& settings);

}  // namespace engine
