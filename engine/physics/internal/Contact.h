#pragma once
/// Contact: one point of a solid contact between two colliders for one step (a pair of boxes
/// lying face on face meets at up to four), solved by the contact solver. Internal to the physics
/// module. 160 bytes on a 64-bit build (checked below): the solver reads each contact once per
/// iteration, in order.

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct StepBody;

struct Contact {
  int bodyA = -1;          ///< step body of the first collider, -1 when static
  int bodyB = -1;          ///< step body of the second collider, -1 when static
  uint64_t idA = 0;        ///< creation id of the first collider (the lower one)
  uint64_t idB = 0;        ///< creation id of the second collider
  glm::vec3 normal{0.f};   ///< unit, from A to B
  float separation = 0.f;  ///< at the start of the step; negative when they overlap
  glm::vec3 point{0.f};    ///< world
  float height = 0.f;      ///< the point along the up direction (solve order: bottom up)
  bool vertical = false;   ///< the normal is mostly along the up direction
  uint8_t feature = 0;     ///< which point of the pair's manifold (solve order on ties)
  float friction = 0.f;
  glm::vec3 tangents[2]{};
  float normalImpulse = 0.f;
  float tangentImpulse[2]{0.f, 0.f};
  // Set by the solver once per step (they do not change over its iterations).
  glm::vec3 ra{0.f};                 ///< contact point from body A's centre (0 when static)
  glm::vec3 rb{0.f};                 ///< contact point from body B's centre (0 when static)
  float normalWeight = 0.f;          ///< summed inverse mass along the normal
  float tangentWeight[2]{0.f, 0.f};  ///< summed inverse mass and inertia along each tangent
  float targetSpeed = 0.f;           ///< the approach speed allowed this step (gap closed)
  StepBody* a = nullptr;             ///< body A when dynamic, else nullptr
  StepBody* b = nullptr;             ///< body B when dynamic, else nullptr
};

static_assert(sizeof(void*) != 8 || sizeof(Contact) == 160, "Contact size changed");

}  // namespace engine
