// How turned boxes meet, as the narrow phase finds it: a box lying on a face meets the floor
// at the four corners of that face, on an edge at the two ends of the edge, on a corner at the
// corner; crossed edges meet at one point; spheres meet a turned box's own faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/ShapeQueries.h"

using engine::ContactManifold;
using engine::WorldShape;

namespace {

constexpr float kMargin = 0.05f;
constexpr float kHalfDiagonal = 0.70710678f;  // half the diagonal of a unit square

WorldShape BoxShape(const glm::vec3& center, const glm::quat& rotation,
                    const glm::vec3& size = glm::vec3(1.f)) {
  engine::BoxCollider box;  // not on an object: ShapeFor reads only its own values
  box.size = size;
  return box.ShapeFor({center, rotation, glm::vec3(1.f)});
}

WorldShape Turned(const glm::vec3& center, const glm::vec3& degrees) {
  return BoxShape(center, engine::EulerToQuat(degrees));
}

WorldShape Sphere(const glm::vec3& center, float radius) {
  engine::SphereCollider sphere;
  sphere.radius = radius;
  return sphere.ShapeFor({center, glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(1.f)});
}

// A unit cube turned so that its corner (-0.5, -0.5, -0.5) points straight down.
glm::quat CornerDown() {
  const glm::vec3 from = glm::normalize(glm::vec3(-1.f));
  const glm::vec3 to(0.f, -1.f, 0.f);
  return glm::angleAxis(std::acos(glm::dot(from, to)), glm::normalize(glm::cross(from, to)));
}

const WorldShape kFloor =
    BoxShape({0.f, -0.5f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f), {10.f, 1.f, 10.f});

struct Case {
  std::string name;
  WorldShape a;
  WorldShape b;
  int points;                 // 0: no contact
  glm::vec3 normal;           // from a to b
  float separation;           // of every point
  std::vector<glm::vec3> at;  // every point, in any order (empty: not checked)
};

bool Near(const glm::vec3& p, const glm::vec3& q, float tolerance) {
  return glm::length(p - q) < tolerance;
}

TEST(OrientedBoxContact, TurnedBoxesMeetAtTheirCornersEdgesAndFaces) {
  const float h = kHalfDiagonal;
  const float c30 = std::cos(glm::radians(30.f)) * 0.5f;
  const float s30 = std::sin(glm::radians(30.f)) * 0.5f;
  // The normal of the face that is the box's own x axis, turned 45 degrees about z.
  const glm::vec3 face(h, h, 0.f);
  const std::vector<Case> cases = {
      {"turned about up, flat on the floor: the corners of its bottom face",
       kFloor,
       Turned({0.f, 0.5f, 0.f}, {0.f, 30.f, 0.f}),
       4,
       {0.f, 1.f, 0.f},
       0.f,
       {{c30 + s30, 0.f, c30 - s30},
        {-(c30 + s30), 0.f, -(c30 - s30)},
        {c30 - s30, 0.f, -(c30 + s30)},
        {-(c30 - s30), 0.f, c30 + s30}}},
      {"the same 0.02 above the floor: a speculative contact",
       kFloor,
       Turned({0.f, 0.52f, 0.f}, {0.f, 30.f, 0.f}),
       4,
       {0.f, 1.f, 0.f},
       0.02f,
       {}},
      {"the same sunk 0.1 into it",
       kFloor,
       Turned({0.f, 0.4f, 0.f}, {0.f, 30.f, 0.f}),
       4,
       {0.f, 1.f, 0.f},
       -0.1f,
       {}},
      {"the same farther than the margin: no contact",
       kFloor,
       Turned({0.f, 0.6f, 0.f}, {0.f, 30.f, 0.f}),
       0,
       {},
       0.f,
       {}},
      {"the floor second: the normal points down, into it",
       Turned({0.f, 0.5f, 0.f}, {0.f, 30.f, 0.f}),
       kFloor,
       4,
       {0.f, -1.f, 0.f},
       0.f,
       {}},
      {"on an edge: its two ends",
       kFloor,
       Turned({0.f, h, 0.f}, {0.f, 0.f, 45.f}),
       2,
       {0.f, 1.f, 0.f},
       0.f,
       {{0.f, 0.f, 0.5f}, {0.f, 0.f, -0.5f}}},
      {"on a corner: the corner",
       kFloor,
       BoxShape({0.f, std::sqrt(3.f) * 0.5f, 0.f}, CornerDown()),
       1,
       {0.f, 1.f, 0.f},
       0.f,
       {{0.f, 0.f, 0.f}}},
      {"a ridge under a crossed ridge: one point where the edges cross",
       Turned({0.f, 0.f, 0.f}, {0.f, 0.f, 45.f}),
       Turned({0.f, 2.f * h + 0.01f, 0.f}, {45.f, 0.f, 0.f}),
       1,
       {0.f, 1.f, 0.f},
       0.01f,
       {{0.f, h + 0.005f, 0.f}}},
      {"a sphere on a turned box's face: along that face's normal",
       Turned({0.f, 0.f, 0.f}, {0.f, 0.f, 45.f}),
       Sphere(face * 0.8f + glm::vec3(0.f, 0.f, 0.2f), 0.3f),
       1,
       face,
       0.f,
       {}},
      {"a sphere on a turned box's ridge: straight up from it",
       Turned({0.f, 0.f, 0.f}, {0.f, 0.f, 45.f}),
       Sphere({0.f, h + 0.3f, 0.f}, 0.3f),
       1,
       {0.f, 1.f, 0.f},
       0.f,
       {{0.f, h, 0.f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactManifold m;
    const bool found = engine::FindContact(c.a, c.b, kMargin, m);
    ASSERT_EQ(found, c.points > 0);
    if (!found) continue;
    ASSERT_EQ(m.count, c.points);
    EXPECT_TRUE(Near(m.normal, c.normal, 1e-4f))
        << m.normal.x << " " << m.normal.y << " " << m.normal.z;
    for (int i = 0; i < m.count; ++i) {
      EXPECT_NEAR(m.points[i].separation, c.separation, 1e-4f) << "point " << i;
      if (c.at.empty()) continue;
      bool expected = false;
      for (const glm::vec3& p : c.at) expected = expected || Near(m.points[i].point, p, 1e-3f);
      EXPECT_TRUE(expected) << "point " << i << " at " << m.points[i].point.x << " "
                            << m.points[i].point.y << " " << m.points[i].point.z;
    }
  }
}

// A box turned by quarter turns only (a map piece turned by 90 degrees) is its own bounding
// box and meets as before: one point, from the box test on the world axes.
TEST(OrientedBoxContact, QuarterTurnsStayOnTheWorldAxes) {
  const WorldShape road = Turned({0.f, -0.5f, 0.f}, {0.f, 90.f, 0.f});
  EXPECT_FALSE(road.oriented);
  EXPECT_FALSE(BoxShape({0.f, 0.f, 0.f}, engine::EulerToQuat({90.f, 180.f, 270.f})).oriented);
  EXPECT_TRUE(Turned({0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}).oriented);
  ContactManifold m;
  ASSERT_TRUE(
      engine::FindContact(road, BoxShape({0.f, 0.5f, 0.f}, glm::quat(1, 0, 0, 0)), kMargin, m));
  EXPECT_EQ(m.count, 1);
  EXPECT_TRUE(Near(m.normal, {0.f, 1.f, 0.f}, 1e-6f));
}

// Two cubes, one on the other, turned against each other about the vertical: the top one's
// bottom face clipped by the lower one's top face is an octagon, cut to four points that
// still hold the cube up on every side of its centre.
TEST(OrientedBoxContact, AnOctagonOfContactIsCutToFourPointsAroundTheCentre) {
  ContactManifold m;
  ASSERT_TRUE(engine::FindContact(Turned({0.f, 0.5f, 0.f}, {0.f, 0.f, 0.f}),
                                  Turned({0.f, 1.5f, 0.f}, {0.f, 45.f, 0.f}), kMargin, m));
  ASSERT_EQ(m.count, 4);
  glm::vec3 mean(0.f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(m.points[i].point.y, 1.f, 1e-4f);
    mean += m.points[i].point * 0.25f;
  }
  EXPECT_LT(std::hypot(mean.x, mean.z), 0.15f) << "the points surround the centre";
  float spread = 0.f;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      spread = std::max(spread, glm::length(m.points[i].point - m.points[j].point));
  EXPECT_GT(spread, 0.9f);
}

}  // namespace
