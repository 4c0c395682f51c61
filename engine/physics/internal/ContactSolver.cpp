// ContactSolver: sequential impulses over speculative contacts, then shock propagation, then
// a position pass along the same normals.
//
// Requirements
// - A stack of unit boxes resting on the ground (the runner's cubes) stays exactly still:
//   no sinking, no jitter, bit for bit the same positions step after step.
// - A box pushed by a moving parent into a static wall stays against the wall.
// - Boxes whose support goes away fall and land exactly on what is below.
// - Loose boxes slide, are slowed by friction and tumble a little.
//
// Algorithm, per step
// 1. Velocity pass: contacts were found at the start of the step, with their separation
//    (positive when apart: speculative contacts). Each contact allows at most the approach
//    that closes its gap within the step, and none once touching, so a falling box lands
//    exactly on contact and a resting one keeps zero velocity. Normal and friction impulses
//    act at the contact point: a box turns about the corners it lands on, tips off an edge
//    and comes to rest on a face. A body with its rotation frozen (the stack's cubes) only
//    moves: its sums are exactly those of impulses at its centre of mass.
//    The contacts are visited bottom up; after the iterations a last pass treats the lower
//    body of every vertical contact as immovable (shock propagation), which settles a tall
//    stack in one sweep instead of many iterations.
// 2. Rest: a supported body slower than the rest speed stops.
// 3. Integration: delta = velocity × dt; rotation from the angular velocity.
// 4. Position pass: penetration deeper than the slop (boxes teleported into a wall by their
//    parent, or left by conflicting contacts) is pushed out along the contact normal,
//    bottom up with the same shock propagation, and the approaching velocity is removed.
//    A turning body's contact point is taken where its turn over the step carries it.

#include "engine/physics/internal/ContactSolver.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

StepBody* Movable(std::vector<StepBody>& bodies, int index) {
  if (index < 0) return nullptr;
  StepBody& b = bodies[static_cast<size_t>(index)];
  return b.dynamic ? &b : nullptr;
}

glm::vec3 LinearVelocity(const StepBody* b) {
  return b != nullptr ? b->velocity : glm::vec3(0.f);
}

// A body with its rotation frozen (the stack's cubes) skips the turning terms: they are
// zero for it, so the result is the same bit for bit.
glm::vec3 PointVelocity(const StepBody* b, const glm::vec3& r) {
  if (b == nullptr) return glm::vec3(0.f);
  return b->rotates ? b->velocity + glm::cross(b->angularVelocity, r) : b->velocity;
}

// Inverse mass of `b` along the unit direction `n` (per-axis freezing included).
float LinearWeight(const StepBody* b, const glm::vec3& n) {
  return b != nullptr ? glm::dot(n * n, b->inverseMass) : 0.f;
}

float AngularWeight(const StepBody* b, const glm::vec3& r, const glm::vec3& t) {
  if (b == nullptr || !b->rotates) return 0.f;
  const glm::vec3 rt = glm::cross(r, t);
  return glm::dot(rt * rt, b->inverseInertia);
}

void ApplyLinear(StepBody* b, const glm::vec3& impulse) {
  if (b != nullptr) b->velocity += impulse * b->inverseMass;
}

// Inlined: called four times per contact and iteration on the solver's critical path.
[[gnu::always_inline]] inline void ApplyAtPoint(StepBody* b, const glm::vec3& impulse,
                                                const glm::vec3& r) {
  if (b == nullptr) return;
  b->velocity += impulse * b->inverseMass;
  if (b->rotates) b->angularVelocity += b->inverseInertia * glm::cross(r, impulse);
}

// The approach speed a contact allows this step: its gap closed within the step.
float TargetNormalSpeed(const Contact& c, float dt) {
  return c.separation > 0.f ? -c.separation / dt : 0.f;
}

// For a vertical contact: true when B is the upper body.
bool UpperIsB(const Contact& c, const glm::vec3& up) {
  return glm::dot(c.normal, up) > 0.f;
}

void MakeTangents(Contact& c) {
  const glm::vec3& n = c.normal;
  const glm::vec3 helper =
      std::abs(n.y) < 0.9f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
  c.tangents[0] = glm::normalize(glm::cross(helper, n));
  c.tangents[1] = glm::cross(n, c.tangents[0]);
  // Axis normals get exact axis tangents (no rounding noise across the stack).
  for (auto& t : c.tangents)
    for (int k = 0; k < 3; ++k)
      if (std::abs(t[k]) < 1e-6f) t[k] = 0.f;
}

// The weights and lever arms of a contact, which stay the same over the iterations.
void Prepare(Contact& c, StepBody* a, StepBody* b, float dt) {
  c.a = a;
  c.b = b;
  c.targetSpeed = TargetNormalSpeed(c, dt);
  MakeTangents(c);
  c.ra = a != nullptr ? c.point - a->position : glm::vec3(0.f);
  c.rb = b != nullptr ? c.point - b->position : glm::vec3(0.f);
  c.normalWeight = LinearWeight(a, c.normal) + LinearWeight(b, c.normal) +
                   AngularWeight(a, c.ra, c.normal) + AngularWeight(b, c.rb, c.normal);
  for (int i = 0; i < 2; ++i) {
    const glm::vec3& t = c.tangents[i];
    c.tangentWeight[i] = LinearWeight(a, t) + LinearWeight(b, t) + AngularWeight(a, c.ra, t) +
                         AngularWeight(b, c.rb, t);
  }
}

// The speed at which the contact's points approach along the normal (negative: closing).
float NormalSpeed(const Contact& c, const StepBody* a, const StepBody* b) {
  return glm::dot(PointVelocity(b, c.rb) - PointVelocity(a, c.ra), c.normal);
}

void SolveNormal(Contact& c, StepBody* a, StepBody* b) {
  const float k = c.normalWeight;
  if (k <= 0.f) return;
  const float vn = NormalSpeed(c, a, b);
  const float lambda = (c.targetSpeed - vn) / k;
  const float total = std::max(c.normalImpulse + lambda, 0.f);
  const float applied = total - c.normalImpulse;
  c.normalImpulse = total;
  ApplyAtPoint(a, -applied * c.normal, c.ra);
  ApplyAtPoint(b, applied * c.normal, c.rb);
}

// `skipStill`: a row with no tangential motion and no impulse yet is left out. It would apply
// an impulse of zero, which changes no velocity bit as long as no velocity holds a negative
// zero (adding a zero to a negative zero is the one sum that changes bits); SolveContacts
// checks that before it lets rows be skipped. A resting or carried stack's rows are mostly such.
void SolveFriction(Contact& c, StepBody* a, StepBody* b, bool skipStill) {
  const float limit = c.friction * c.normalImpulse;
  const glm::vec3& ra = c.ra;
  const glm::vec3& rb = c.rb;
  for (int i = 0; i < 2; ++i) {
    const glm::vec3& t = c.tangents[i];
    const float k = c.tangentWeight[i];
    if (k <= 0.f) continue;
    const float vt = glm::dot(PointVelocity(b, rb) - PointVelocity(a, ra), t);
    if (skipStill && vt == 0.f && c.tangentImpulse[i] == 0.f) continue;
    const float total = std::clamp(c.tangentImpulse[i] - vt / k, -limit, limit);
    const float applied = total - c.tangentImpulse[i];
    c.tangentImpulse[i] = total;
    ApplyAtPoint(a, -applied * t, ra);
    ApplyAtPoint(b, applied * t, rb);
  }
}

// Shock propagation: the lower body of a vertical contact does not give way.
void SolveNormalShock(Contact& c, StepBody* a, StepBody* b, const glm::vec3& up) {
  const bool upperIsB = UpperIsB(c, up);
  StepBody* upper = upperIsB ? b : a;
  if (upper == nullptr) return;
  const glm::vec3& r = upperIsB ? c.rb : c.ra;
  const float k = LinearWeight(upper, c.normal) + AngularWeight(upper, r, c.normal);
  if (k <= 0.f) return;
  const float vn = NormalSpeed(c, a, b);
  const float target = c.targetSpeed;
  if (vn >= target) return;
  const float lambda = (target - vn) / k;
  c.normalImpulse += lambda;
  ApplyAtPoint(upper, (upperIsB ? lambda : -lambda) * c.normal, r);
}

// Where the step moves a body's point `r` from its centre: its delta, and for a turning body
// the turn's first-order motion of the point.
glm::vec3 PointDelta(const StepBody* b, const glm::vec3& r, float dt) {
  if (b == nullptr) return glm::vec3(0.f);
  return b->rotates ? b->delta + glm::cross(b->angularVelocity, r) * dt : b->delta;
}

void SolvePosition(Contact& c, StepBody* a, StepBody* b, const glm::vec3& up, float dt,
                   const ContactSolverSettings& settings) {
  const glm::vec3 da = PointDelta(a, c.ra, dt);
  const glm::vec3 db = PointDelta(b, c.rb, dt);
  const float separation = c.separation + glm::dot(db - da, c.normal);
  if (separation >= -settings.linearSlop) return;
  StepBody* pa = a;
  StepBody* pb = b;
  if (c.vertical && a != nullptr && b != nullptr) (UpperIsB(c, up) ? pa : pb) = nullptr;
  const float wa = LinearWeight(pa, c.normal);
  const float wb = LinearWeight(pb, c.normal);
  const float w = wa + wb;
  if (w <= 0.f) return;
  const float push = -(separation + settings.linearSlop) / w;
  if (pa != nullptr) pa->delta -= push * c.normal * pa->inverseMass;
  if (pb != nullptr) pb->delta += push * c.normal * pb->inverseMass;
  // Velocity projection: no further approach along the normal.
  const float vn = glm::dot(LinearVelocity(b) - LinearVelocity(a), c.normal);
  if (vn < 0.f) {
    const float lambda = -vn / w;
    ApplyLinear(pa, -lambda * c.normal);
    ApplyLinear(pb, lambda * c.normal);
  }
}

bool NoNegativeZero(const std::vector<StepBody>& bodies, const std::vector<int>& dynamicBodies) {
  auto clean = [](const glm::vec3& v) {
    for (int k = 0; k < 3; ++k)
      if (v[k] == 0.f && std::signbit(v[k])) return false;
    return true;
  };
  for (int index : dynamicBodies) {
    const StepBody& b = bodies[static_cast<size_t>(index)];
    if (!clean(b.velocity) || !clean(b.angularVelocity)) return false;
  }
  return true;
}

void IntegrateRotation(StepBody& b, float dt) {
  b.newRotation = b.rotation;
  b.rotated = false;
  const glm::vec3& w = b.angularVelocity;
  if (w.x == 0.f && w.y == 0.f && w.z == 0.f) return;
  const glm::quat spin(0.f, w.x, w.y, w.z);
  b.newRotation = glm::normalize(b.rotation + (spin * b.rotation) * (0.5f * dt));
  b.rotated = true;
}

}  // namespace

void SolveContacts(std::vector<StepBody>& bodies, const std::vector<int>& dynamicBodies,
                   std::vector<Contact>& contacts, const glm::vec3& up, float dt,
                   const ContactSolverSettings& settings) {
  for (Contact& c : contacts) {
    c.normalImpulse = 0.f;
    c.tangentImpulse[0] = c.tangentImpulse[1] = 0.f;
    // The bodies are looked up once; `bodies` does not change size during the solve.
    Prepare(c, Movable(bodies, c.bodyA), Movable(bodies, c.bodyB), dt);
  }

  // 1. Velocities. The velocity passes only add to velocities, and a sum is a negative zero only
  // when both terms are: without one at the start there is none throughout, so friction rows
  // that would apply nothing may be skipped (SolveFriction).
  const bool skipStill = settings.skipStillFriction && NoNegativeZero(bodies, dynamicBodies);
  for (int it = 0; it < settings.velocityIterations; ++it) {
    for (Contact& c : contacts) {
      SolveNormal(c, c.a, c.b);
      SolveFriction(c, c.a, c.b, skipStill);
    }
  }
  for (Contact& c : contacts)
    if (c.vertical) SolveNormalShock(c, c.a, c.b, up);

  // 2. Rest.
  for (const Contact& c : contacts) {
    if (c.normalImpulse <= 0.f) continue;
    if (c.a != nullptr) c.a->supported = true;
    if (c.b != nullptr) c.b->supported = true;
  }
  for (int index : dynamicBodies) {
    StepBody& b = bodies[static_cast<size_t>(index)];
    if (b.supported) {
      b.angularVelocity *= std::max(0.f, 1.f - settings.contactAngularDamping * dt);
      if (glm::length(b.velocity) < settings.restSpeed) b.velocity = glm::vec3(0.f);
      if (glm::length(b.angularVelocity) < settings.restAngularSpeed)
        b.angularVelocity = glm::vec3(0.f);
    }
    // 3. Integration.
    b.delta = b.velocity * dt;
    IntegrateRotation(b, dt);
  }

  // 4. Positions.
  for (int it = 0; it < settings.positionIterations; ++it)
    for (Contact& c : contacts) SolvePosition(c, c.a, c.b, up, dt, settings);
}

}  // namespace engine
