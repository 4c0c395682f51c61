/// The game's icons: each a painting recipe of a few shapes for render::SpritePainter,
/// coordinates from -1 to 1 across the square, +y up. Icons meant to be tinted by an Image's
/// colour are drawn in white and greys; the coin, the gem, the magnet and the skins carry
/// their own colours.

#include "app/common/GameIcons.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace stackrunner {
namespace {

using glm::vec2;
using glm::vec4;
using render::Capsule;
using render::Circle;
using render::PaintedSprite;
using render::Polygon;
using render::Rotate;
using render::RoundBox;
using render::SpritePainter;
using render::Star;

constexpr float kPi = glm::pi<float>();

vec4 Rgb(float r, float g, float b, float a = 1.f) {
  return {r, g, b, a};
}

// Shapes here are distances, negative inside and positive outside. The smaller of two is negative
// when the point is in either shape: -0.1 and 0.3 give -0.1, inside.
float Union(float a, float b) {
  return std::min(a, b);
}

// Negating b swaps its inside and outside, and the larger value keeps what is in a but not in b. A
// point at -0.3 in a and -0.1 in b gives 0.1, so it is cut away.
float Subtract(float a, float b) {
  return std::max(a, -b);
}

// ---- the icons ---------------------------------------------------------------------

const vec4 kWhite = Rgb(1, 1, 1);
const vec4 kInk = Rgb(0.16f, 0.18f, 0.24f);  // dark outlines of white icons

// Painted from back to front: dark rim, gold face, engraved ring, star, glint. Each Fill covers
// the ones before it, so the order of the calls is part of the picture.
void PaintCoin(SpritePainter& s) {
  s.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.95f); }, Rgb(0.55f, 0.33f, 0.02f));
  s.Fill(
      [](vec2 p) {
        return Circle(p, {0, 0}, 0.87f);
      },
      SpritePainter::Paint([](vec2 p) {
        // Blends from dark to light gold towards the upper left. The centre gives 0.5, the point
        // (-0.6, 0.6) gives 0.92 and (0.6, -0.6) gives 0.08.
        const float t = std::clamp(0.5f + 0.5f * (p.y - p.x) * 0.7f, 0.f, 1.f);
        return glm::mix(Rgb(0.93f, 0.62f, 0.06f), Rgb(1.f, 0.86f, 0.28f), t);
      }));
  s.Fill(
      [](vec2 p) {
        // Taking the absolute distance turns the disc's edge into a line, and subtracting 0.045
        // gives it that half width: a ring from radius 0.615 to 0.705. The other rings in these
        // icons are made the same way.
        return std::abs(Circle(p, {0, 0}, 0.66f)) - 0.045f;
      },
      Rgb(0.80f, 0.50f, 0.04f));
  s.Fill(
      [](vec2 p) {
        // A slightly larger and lower star in darker gold, painted first so that it shows as an
        // edge below the bright one. Subtracting a constant from a distance grows the shape by
        // that much and rounds its corners.
        return Star(p, {0, -0.02f}, 0.44f, 0.2f) - 0.03f;
      },
      Rgb(0.86f, 0.55f, 0.05f));
  s.Fill([](vec2 p) { return Star(p, {0, 0.015f}, 0.4f, 0.18f) - 0.02f; }, Rgb(1.f, 0.9f, 0.45f));
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {-0.5f, 0.28f}, {-0.28f, 0.55f}, 0.06f);
      },
      Rgb(1, 1, 1, 0.75f));
}

// The facets are laid over the outlined body and share its points, so they have to be moved
// together. The crown ends at y = 0.12, where the lower facet and the top one also meet between x
// = -0.3 and 0.3. Each lambda holds its own copy of its corner list, as the lists are locals.
void PaintGem(SpritePainter& s) {
  const std::vector<vec2> outline = {
      {-0.5f, 0.55f}, {0.5f, 0.55f}, {0.9f, 0.12f}, {0.f, -0.88f}, {-0.9f, 0.12f}};
  s.FillOutlined([outline](vec2 p) { return Polygon(p, outline); }, Rgb(0.15f, 0.75f, 0.92f), 0.07f,
                 Rgb(0.03f, 0.32f, 0.45f));
  const std::vector<vec2> crown = {{-0.5f, 0.55f}, {0.5f, 0.55f}, {0.9f, 0.12f}, {-0.9f, 0.12f}};
  s.Fill([crown](vec2 p) { return Polygon(p, crown); }, Rgb(0.55f, 0.95f, 1.f));
  const std::vector<vec2> facet = {{-0.3f, 0.12f}, {0.3f, 0.12f}, {0.f, -0.88f}};
  s.Fill([facet](vec2 p) { return Polygon(p, facet); }, Rgb(0.35f, 0.88f, 0.98f));
  const std::vector<vec2> top = {{-0.2f, 0.55f}, {0.2f, 0.55f}, {0.3f, 0.12f}, {-0.3f, 0.12f}};
  s.Fill([top](vec2 p) { return Polygon(p, top); }, Rgb(0.8f, 1.f, 1.f));
}

// The dark hexagon goes down first and shows through as seams where the faces stop short of each
// other: the left one ends at x = -0.04 and the right one starts at 0.04. The three greys keep the
// faces distinct under a tint.
void PaintCube(SpritePainter& s) {
  const std::vector<vec2> hexagon = {{0.f, 0.92f},  {0.8f, 0.48f},   {0.8f, -0.46f},
                                     {0.f, -0.92f}, {-0.8f, -0.46f}, {-0.8f, 0.48f}};
  s.Fill([hexagon](vec2 p) { return Polygon(p, hexagon) - 0.06f; }, Rgb(0.3f, 0.3f, 0.32f));
  const std::vector<vec2> top = {{0.f, 0.86f}, {0.72f, 0.46f}, {0.f, 0.06f}, {-0.72f, 0.46f}};
  const std::vector<vec2> left = {
      {-0.74f, 0.38f}, {-0.04f, -0.02f}, {-0.04f, -0.86f}, {-0.74f, -0.44f}};
  const std::vector<vec2> right = {
      {0.04f, -0.02f}, {0.74f, 0.38f}, {0.74f, -0.44f}, {0.04f, -0.86f}};
  s.Fill([top](vec2 p) { return Polygon(p, top); }, kWhite);
  s.Fill([left](vec2 p) { return Polygon(p, left); }, Rgb(0.8f, 0.8f, 0.8f));
  s.Fill([right](vec2 p) { return Polygon(p, right); }, Rgb(0.62f, 0.62f, 0.62f));
}

void PaintBall(SpritePainter& s) {
  s.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.9f); }, Rgb(0.3f, 0.3f, 0.32f));
  s.Fill(
      [](vec2 p) {
        return Circle(p, {0, 0}, 0.82f);
      },
      SpritePainter::Paint([](vec2 p) {
        // Brightness falls with the distance from a highlight at the upper left. It is full within
        // about 0.09 of that spot and reaches the floor of 0.45 at about 1.09, so the far edge
        // stays grey instead of going black.
        const float d = glm::length(p - vec2(-0.3f, 0.35f));
        const float shade = std::clamp(1.05f - d * 0.55f, 0.45f, 1.f);
        return Rgb(shade, shade, shade);
      }));
  s.Fill([](vec2 p) { return Circle(p, {-0.3f, 0.35f}, 0.16f); }, Rgb(1, 1, 1, 0.9f));
}

// The parts are joined into one distance before painting, so FillOutlined draws a single outline
// around the whole hand. Outlining them one by one would leave lines across the palm.
float HandShape(vec2 p) {
  float d = Capsule(p, {0.02f, 0.05f}, {0.02f, 0.7f}, 0.15f);         // index finger
  d = Union(d, RoundBox(p, {0.17f, -0.38f}, {0.42f, 0.36f}, 0.2f));   // palm
  d = Union(d, Capsule(p, {0.28f, -0.02f}, {0.3f, 0.08f}, 0.14f));    // middle knuckle
  d = Union(d, Capsule(p, {0.52f, -0.1f}, {0.54f, -0.0f}, 0.13f));    // ring knuckle
  d = Union(d, Capsule(p, {-0.2f, -0.3f}, {-0.48f, -0.02f}, 0.13f));  // thumb
  return d;
}

void PaintHand(SpritePainter& s) {
  // The hand comes first, then the cuff over the lower edge of the palm, then two short grey
  // strokes that part the folded fingers.
  s.FillOutlined(HandShape, kWhite, 0.08f, kInk);
  // A light sleeve cuff with the hand's outline (a solid dark one read as a black block).
  s.FillOutlined(
      [](vec2 p) {
        return RoundBox(p, {0.17f, -0.8f}, {0.42f, 0.09f}, 0.05f);
      },
      Rgb(0.55f, 0.78f, 1.f), 0.07f, kInk);
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {0.2f, -0.1f}, {0.2f, -0.2f}, 0.02f);
      },
      Rgb(0.7f, 0.72f, 0.78f));
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {0.42f, -0.17f}, {0.42f, -0.27f}, 0.02f);
      },
      Rgb(0.7f, 0.72f, 0.78f));
}

void PaintStar(SpritePainter& s) {
  // PaintStarEmpty uses the same centre, radii and growth, so lit and unlit stars match in size;
  // change them together.
  s.Fill([](vec2 p) { return Star(p, {0, -0.06f}, 0.95f, 0.42f) - 0.04f; }, kWhite);
}

void PaintFlag(SpritePainter& s) {
  s.Fill([](vec2 p) { return Capsule(p, {-0.55f, -0.9f}, {-0.55f, 0.85f}, 0.08f); }, kWhite);
  s.Fill(
      [](vec2 p) {
        // A cloth with a gentle wave along its length.
        const float wave = 0.06f * std::sin((p.x + 0.5f) * 4.f);
        // Sampling lower by the wave lifts the cloth by the same amount. The wave is 0 at x =
        // -0.5, beside the pole, and peaks at 0.06 near x = -0.11.
        const vec2 q(p.x, p.y - wave);
        return RoundBox(q, {0.15f, 0.5f}, {0.62f, 0.33f}, 0.05f);
      },
      kWhite);
}

void PaintTriangle(SpritePainter& s) {
  // The corners sit inside the wanted size because the growth of 0.1 below is added around them,
  // rounding the points on the way.
  const std::vector<vec2> corners = {{-0.78f, 0.55f}, {0.78f, 0.55f}, {0.f, -0.72f}};
  s.Fill([corners](vec2 p) { return Polygon(p, corners) - 0.1f; }, kWhite);
}

void PaintVideo(SpritePainter& s) {
  s.Fill([](vec2 p) { return RoundBox(p, {-0.18f, 0.f}, {0.6f, 0.46f}, 0.16f); }, kWhite);
  // The lens starts at x = 0.36, inside the body's right edge at 0.42, so the two white fills join
  // without a gap.
  const std::vector<vec2> lens = {{0.36f, 0.f}, {0.92f, 0.42f}, {0.92f, -0.42f}};
  s.Fill([lens](vec2 p) { return Polygon(p, lens) - 0.04f; }, kWhite);
}

void PaintPlay(SpritePainter& s) {
  const std::vector<vec2> corners = {{-0.5f, 0.75f}, {0.78f, 0.f}, {-0.5f, -0.75f}};
  s.Fill([corners](vec2 p) { return Polygon(p, corners) - 0.1f; }, kWhite);
}

void PaintPause(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        // Each bar is 0.36 wide and its inner edge is 0.14 from the middle, which leaves a gap of
        // 0.28 between them.
        return Union(RoundBox(p, {-0.32f, 0}, {0.18f, 0.7f}, 0.1f),
                     RoundBox(p, {0.32f, 0}, {0.18f, 0.7f}, 0.1f));
      },
      kWhite);
}

void PaintSettings(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        float d = Circle(p, {0, 0}, 0.6f);
        for (int i = 0; i < 8; ++i) {
          // Turning the sample point, not the tooth, lets one box at the top stand for eight
          // teeth, 45 degrees apart. The tooth starts at radius 0.52, inside the disc of 0.6, so
          // it stays attached.
          const vec2 q = Rotate(p, -i * kPi / 4.f);
          d = Union(d, RoundBox(q, {0.f, 0.72f}, {0.15f, 0.2f}, 0.05f));
        }
        // The hole is taken out last, after the teeth are joined on, and is left unpainted so the
        // background shows through.
        return Subtract(d, Circle(p, {0, 0}, 0.26f));
      },
      kWhite);
}

void PaintClose(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        return Union(Capsule(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.17f),
                     Capsule(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.17f));
      },
      kWhite);
}

void PaintCheck(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        // The two strokes share the end point (-0.2, -0.5), and their round ends make the corner
        // smooth.
        return Union(Capsule(p, {-0.66f, 0.02f}, {-0.2f, -0.5f}, 0.16f),
                     Capsule(p, {-0.2f, -0.5f}, {0.68f, 0.6f}, 0.16f));
      },
      kWhite);
}

void PaintLock(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        float shackle = std::abs(Circle(p, {0, 0.22f}, 0.4f)) - 0.11f;
        // Keeps the part of the ring above y = 0.1. The body's top edge is at 0.18, so the cut
        // ends are hidden inside it.
        shackle = std::max(shackle, -(p.y - 0.1f));
        return Union(shackle, RoundBox(p, {0, -0.32f}, {0.62f, 0.5f}, 0.14f));
      },
      kWhite);
  // The keyhole is cut from what is already painted, so this has to follow the Fill.
  s.Cut([](vec2 p) {
    return Union(Circle(p, {0, -0.22f}, 0.13f), Capsule(p, {0, -0.3f}, {0, -0.55f}, 0.06f));
  });
}

void PaintArrow(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        const std::vector<vec2> head = {{0.1f, 0.62f}, {0.82f, 0.f}, {0.1f, -0.62f}};
        // The shaft ends at x = 0.2, past the back of the head at 0.1, so the two overlap.
        return Union(Capsule(p, {-0.72f, 0.f}, {0.2f, 0.f}, 0.16f), Polygon(p, head) - 0.06f);
      },
      kWhite);
}

// Shared by the sound and muted icons, so the speaker stays in place when one replaces the other.
float Speaker(vec2 p) {
  const std::vector<vec2> cone = {{-0.72f, 0.24f}, {-0.4f, 0.24f},  {0.02f, 0.62f},
                                  {0.02f, -0.62f}, {-0.4f, -0.24f}, {-0.72f, -0.24f}};
  return Polygon(p, cone) - 0.05f;
}

void PaintSound(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        // Starts far outside everything, so the first Union simply takes the first arc.
        float waves = 1e3f;
        for (float r : {0.36f, 0.66f}) {
          // Gives bands from radius 0.285 to 0.435 and from 0.585 to 0.735; the limit of 0.8
          // radians below keeps about 46 degrees on either side of the axis.
          float arc = std::abs(Circle(p, {0.02f, 0}, r)) - 0.075f;
          // Only the right-hand part of each ring.
          arc = std::max(arc, std::abs(std::atan2(p.y, p.x - 0.02f)) - 0.8f);
          arc = std::max(arc, 0.14f - p.x);
          waves = Union(waves, arc);
        }
        return Union(Speaker(p), waves);
      },
      kWhite);
}

void PaintSoundOff(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        return Union(Speaker(p), Union(Capsule(p, {0.3f, 0.3f}, {0.8f, -0.2f}, 0.09f),
                                       Capsule(p, {0.3f, -0.2f}, {0.8f, 0.3f}, 0.09f)));
      },
      kWhite);
}

void PaintMusic(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        // The note head's centre is moved to the origin before turning, so the box tilts in place
        // by 0.4 radians, about 23 degrees, instead of swinging around the picture's centre.
        const vec2 a = Rotate(p - vec2(-0.38f, -0.55f), 0.4f);
        const vec2 b = Rotate(p - vec2(0.42f, -0.42f), 0.4f);
        float d = Union(RoundBox(a, {0, 0}, {0.26f, 0.18f}, 0.17f),
                        RoundBox(b, {0, 0}, {0.26f, 0.18f}, 0.17f));
        d = Union(d, Capsule(p, {-0.16f, -0.5f}, {-0.16f, 0.62f}, 0.07f));
        d = Union(d, Capsule(p, {0.64f, -0.38f}, {0.64f, 0.76f}, 0.07f));
        // The beam's ends match the outer edges of the stems: -0.16 - 0.07 = -0.23 on the left and
        // 0.64 + 0.07 = 0.71 on the right. Moving a stem means moving these corners too.
        const std::vector<vec2> beam = {
            {-0.23f, 0.5f}, {0.71f, 0.66f}, {0.71f, 0.86f}, {-0.23f, 0.7f}};
        return Union(d, Polygon(p, beam));
      },
      kWhite);
}

void PaintVibrate(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        float d = std::abs(RoundBox(p, {0, 0}, {0.32f, 0.62f}, 0.1f)) - 0.07f;
        d = Union(d, Capsule(p, {-0.1f, -0.46f}, {0.1f, -0.46f}, 0.04f));
        // The sign mirrors x, giving the same zigzag on both sides of the phone. Each stroke
        // starts where the previous one ends.
        for (float side : {-1.f, 1.f}) {
          d = Union(d, Capsule(p, {side * 0.56f, 0.3f}, {side * 0.7f, 0.12f}, 0.05f));
          d = Union(d, Capsule(p, {side * 0.7f, 0.12f}, {side * 0.56f, -0.06f}, 0.05f));
          d = Union(d, Capsule(p, {side * 0.56f, -0.06f}, {side * 0.7f, -0.24f}, 0.05f));
        }
        return d;
      },
      kWhite);
}

float MagnetShape(vec2 p) {
  // The ring covers radii 0.30 to 0.74, the same span as the legs' x range of 0.52 plus or minus
  // 0.22. The next line keeps its upper half, from y = 0.1, which is exactly where the legs end at
  // the top, so arch and legs read as one horseshoe.
  float ring = std::abs(Circle(p, {0, 0.1f}, 0.52f)) - 0.22f;
  ring = std::max(ring, -(p.y - 0.1f) - 0.0f);
  const float legs = Union(RoundBox(p, {-0.52f, -0.32f}, {0.22f, 0.42f}, 0.02f),
                           RoundBox(p, {0.52f, -0.32f}, {0.22f, 0.42f}, 0.02f));
  return Union(ring, legs);
}

void PaintMagnet(SpritePainter& s) {
  s.FillOutlined(MagnetShape, Rgb(0.9f, 0.16f, 0.18f), 0.07f, Rgb(0.35f, 0.05f, 0.07f));
  s.Fill(
      [](vec2 p) {
        // The pale tips reuse the legs' centres and widths and reach the same bottom edge, y =
        // -0.74, so they cover the red ends fully.
        return Union(RoundBox(p, {-0.52f, -0.6f}, {0.22f, 0.14f}, 0.02f),
                     RoundBox(p, {0.52f, -0.6f}, {0.22f, 0.14f}, 0.02f));
      },
      Rgb(0.95f, 0.95f, 0.97f));
}

void PaintShirt(SpritePainter& s) {
  const std::vector<vec2> shirt = {{-0.3f, 0.78f},  {-0.9f, 0.45f}, {-0.66f, 0.02f}, {-0.5f, 0.1f},
                                   {-0.5f, -0.82f}, {0.5f, -0.82f}, {0.5f, 0.1f},    {0.66f, 0.02f},
                                   {0.9f, 0.45f},   {0.3f, 0.78f},  {0.f, 0.56f}};
  s.Fill([shirt](vec2 p) { return Polygon(p, shirt) - 0.05f; }, kWhite);
}

void PaintCrown(SpritePainter& s) {
  const std::vector<vec2> crown = {{-0.8f, -0.55f}, {-0.86f, 0.4f}, {-0.42f, 0.02f}, {0.f, 0.62f},
                                   {0.42f, 0.02f},  {0.86f, 0.4f},  {0.8f, -0.55f}};
  s.Fill([crown](vec2 p) { return Polygon(p, crown) - 0.05f; }, kWhite);
  // A bead sits 0.08 above each of the crown's three points: 0.70 over 0.62 in the middle, 0.48
  // over 0.40 at the sides. The exact comparison with 0 works because x comes straight from this
  // list.
  for (float x : {-0.86f, 0.f, 0.86f})
    s.Fill([x](vec2 p) { return Circle(p, {x, x == 0.f ? 0.7f : 0.48f}, 0.11f); }, kWhite);
}

void PaintHeart(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        // Two circles and the point under them, its sides tangent to the circles.
        const std::vector<vec2> v = {
            {-0.707f, 0.036f}, {0.f, -0.84f}, {0.707f, 0.036f}, {0.f, 0.3f}};
        // The circles overlap slightly in the middle, as 0.42 is more than 0.38. The polygon's
        // upper corner at (0, 0.3) lies in that overlap, so no hole is left between the lobes and
        // the point.
        return Union(Union(Circle(p, {-0.38f, 0.3f}, 0.42f), Circle(p, {0.38f, 0.3f}, 0.42f)),
                     Polygon(p, v));
      },
      kWhite);
}

void PaintHome(SpritePainter& s) {
  const std::vector<vec2> roof = {{0.f, 0.86f}, {0.9f, 0.06f}, {-0.9f, 0.06f}};
  s.Fill(
      [roof](vec2 p) {
        // The wall's top at y = 0.12 reaches up behind the roof's lower edge, so the two join.
        return Union(Polygon(p, roof) - 0.04f, RoundBox(p, {0, -0.36f}, {0.58f, 0.48f}, 0.06f));
      },
      kWhite);
  // The door's lower edge is at y = -0.84, level with the wall's, so the opening runs down to the
  // ground.
  s.Cut([](vec2 p) { return RoundBox(p, {0, -0.52f}, {0.17f, 0.32f}, 0.05f); });
}

void PaintRestart(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        float arc = std::abs(Circle(p, {0, 0}, 0.58f)) - 0.13f;
        // Leave a gap at the upper right for the arrow head.
        const float a = std::atan2(p.y, p.x);
        // Removes the angles within 0.45 of 0.9 radians, that is from 0.45 to 1.35, or about 26 to
        // 77 degrees.
        arc = std::max(arc, -(std::abs(a - 0.9f) - 0.45f));
        // The arrow head is placed at 1.35 radians on the ring's middle radius, the upper end of
        // the gap. If the gap or the radius changes, this point must follow.
        const vec2 tip(0.58f * std::cos(1.35f), 0.58f * std::sin(1.35f));
        const std::vector<vec2> head = {tip + vec2(0.02f, 0.36f), tip + vec2(0.02f, -0.36f),
                                        tip + vec2(0.42f, 0.f)};
        return Union(arc, Polygon(p, head) - 0.03f);
      },
      kWhite);
}

void PaintPlus(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        return Union(Capsule(p, {-0.68f, 0}, {0.68f, 0}, 0.17f),
                     Capsule(p, {0, -0.68f}, {0, 0.68f}, 0.17f));
      },
      kWhite);
}

void PaintGlow(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        return Circle(p, {0, 0}, 1.f);
      },
      SpritePainter::Paint([](vec2 p) {
        // Reaches zero at radius 0.96, before the shape's own edge at 1, so no rim shows. Squaring
        // makes the fade soft: halfway out, at 0.48, the alpha is 0.25.
        const float t = std::clamp(1.f - glm::length(p) / 0.96f, 0.f, 1.f);
        return Rgb(1, 1, 1, t * t);
      }));
}

void PaintShadow(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        return Circle(p, {0, 0}, 1.f);
      },
      SpritePainter::Paint([](vec2 p) {
        const float t = std::clamp(1.f - glm::length(p) / 0.94f, 0.f, 1.f);
        // The square root does the opposite of the glow's square: the shadow stays dark over most
        // of its width and drops near the edge. With t at 0.25 the alpha is still 0.3, half of its
        // peak of 0.6.
        return Rgb(0, 0, 0, std::sqrt(t) * 0.6f);
      }));
}

void PaintRing(SpritePainter& s) {
  s.Fill([](vec2 p) { return std::abs(Circle(p, {0, 0}, 0.86f)) - 0.1f; }, kWhite);
}

void PaintTrophy(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        // The parts are sized to touch: the stem runs up into the cup and ends below at y = -0.52,
        // where the base begins. The inner halves of the handle rings disappear into the cup.
        float cup = RoundBox(p, {0, 0.36f}, {0.48f, 0.44f}, 0.3f);
        cup = Union(cup, RoundBox(p, {0, 0.72f}, {0.52f, 0.08f}, 0.03f));
        float handles = std::abs(Circle(p, {-0.5f, 0.42f}, 0.24f)) - 0.07f;
        handles = Union(handles, std::abs(Circle(p, {0.5f, 0.42f}, 0.24f)) - 0.07f);
        float stem = RoundBox(p, {0, -0.28f}, {0.1f, 0.24f}, 0.02f);
        float base = RoundBox(p, {0, -0.66f}, {0.44f, 0.14f}, 0.06f);
        return Union(Union(cup, handles), Union(stem, base));
      },
      kWhite);
}

void PaintGift(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        return Union(RoundBox(p, {0, -0.3f}, {0.7f, 0.5f}, 0.06f),
                     RoundBox(p, {0, 0.3f}, {0.8f, 0.16f}, 0.05f));
      },
      kWhite);
  // The ribbon is a gap, not a colour, so it shows whatever is behind the icon. The level cut
  // spans y = 0.03 to 0.13, just under the lid's edge at 0.14, and separates lid from box.
  s.Cut([](vec2 p) {
    return Union(RoundBox(p, {0, -0.3f}, {0.1f, 0.6f}, 0.f),
                 RoundBox(p, {0, 0.08f}, {1.f, 0.05f}, 0.f));
  });
  s.Fill(
      [](vec2 p) {
        return Union(std::abs(Circle(p, {-0.24f, 0.62f}, 0.18f)) - 0.07f,
                     std::abs(Circle(p, {0.24f, 0.62f}, 0.18f)) - 0.07f);
      },
      kWhite);
}

void PaintStarEmpty(SpritePainter& s) {
  // The unlit star: a faint inside and a clear rim, so a row of them reads as five places.
  s.Fill(
      [](vec2 p) {
        return Star(p, {0, -0.06f}, 0.95f, 0.42f) - 0.04f;
      },
      Rgb(0.78f, 0.78f, 0.78f, 0.3f));
  s.Fill(
      [](vec2 p) {
        // The rim runs from 0.095 inside the bare star's edge to 0.035 outside it. The faint fill
        // reaches 0.04, so the rim stays within the size of the lit star.
        return std::abs(Star(p, {0, -0.06f}, 0.95f, 0.42f) + 0.03f) - 0.065f;
      },
      kWhite);
}

void PaintKnob(SpritePainter& s) {
  // A slider's handle: a white disc with a grey rim and a soft shadow under it, so it reads
  // on a white card.
  s.Fill(
      [](vec2 p) {
        return Circle(p, {0, -0.1f}, 0.9f);
      },
      SpritePainter::Paint([](vec2 p) {
        // The shadow's centre is 0.12 below the disc's, so its strongest part is hidden and what
        // shows is mainly a soft edge along the bottom, down to y = -1.
        const float t = std::clamp(1.f - glm::length(p - vec2(0, -0.1f)) / 0.9f, 0.f, 1.f);
        return Rgb(0.05f, 0.08f, 0.15f, t * 0.45f);
      }));
  s.FillOutlined(
      [](vec2 p) {
        return Circle(p, {0, 0.02f}, 0.72f);
      },
      kWhite, 0.06f, Rgb(0.76f, 0.79f, 0.84f));
}

// ---- skin pictures: the cube in the skin's colour wearing its decoration -----------------

// Body colours of the eleven skins (content/materials.json, Skins/Body0..10).
const glm::vec3 kSkinColours[] = {
    {0.247f, 0.663f, 0.961f}, {0.910f, 0.271f, 0.235f}, {0.239f, 0.745f, 0.353f},
    {0.557f, 0.357f, 0.851f}, {0.957f, 0.945f, 0.910f}, {0.651f, 0.886f, 0.180f},
    {0.478f, 0.122f, 0.169f}, {1.000f, 0.494f, 0.714f}, {1.000f, 0.541f, 0.122f},
    {0.090f, 0.702f, 0.639f}, {0.173f, 0.243f, 0.561f}};

// The cube sits low in the picture; its top face's centre is about (0, 0.06), where the
// decorations stand.
constexpr vec2 kSkinCubeCentre{0.f, -0.25f};
constexpr float kSkinCubeScale = 0.68f;

// Maps the sample point back into the full-size cube's coordinates, so corners can be given as in
// PaintCube; (0.8, 0.48) lands at (0.544, 0.076). The distance is multiplied by the scale again to
// be in picture units, which grow is in too. The corner list is moved into the returned shape,
// which may outlive the call.
SpritePainter::Shape OnSkinCube(std::vector<vec2> corners, float grow = 0.f) {
  return [corners = std::move(corners), grow](vec2 p) {
    return Polygon((p - kSkinCubeCentre) / kSkinCubeScale, corners) * kSkinCubeScale - grow;
  };
}

// The corners are those of PaintCube, but the shades are worked out from the skin's colour: 42% of
// it for the edge, 30% towards white for the top, unchanged on the left and 74% on the right. A
// channel of 0.5 becomes 0.21, 0.65, 0.5 and 0.37.
void PaintSkinCube(SpritePainter& s, const glm::vec3& c) {
  const glm::vec3 edge = c * 0.42f;
  const glm::vec3 top = glm::mix(c, glm::vec3(1.f), 0.3f);
  const glm::vec3 right = c * 0.74f;
  s.Fill(OnSkinCube({{0.f, 0.92f},
                     {0.8f, 0.48f},
                     {0.8f, -0.46f},
                     {0.f, -0.92f},
                     {-0.8f, -0.46f},
                     {-0.8f, 0.48f}},
                    0.05f),
         vec4(edge, 1.f));
  s.Fill(OnSkinCube({{0.f, 0.86f}, {0.72f, 0.46f}, {0.f, 0.06f}, {-0.72f, 0.46f}}), vec4(top, 1.f));
  s.Fill(OnSkinCube({{-0.74f, 0.38f}, {-0.04f, -0.02f}, {-0.04f, -0.86f}, {-0.74f, -0.44f}}),
         vec4(c, 1.f));
  s.Fill(OnSkinCube({{0.04f, -0.02f}, {0.74f, 0.38f}, {0.74f, -0.44f}, {0.04f, -0.86f}}),
         vec4(right, 1.f));
  // A glint on the top face.
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {-0.3f, 0.1f}, {-0.12f, 0.2f}, 0.035f);
      },
      Rgb(1, 1, 1, 0.45f));
}

// Distance to an ellipse of half axes `r` about `centre` (close enough for thin rings).
float Ellipse(vec2 p, vec2 centre, vec2 r) {
  const vec2 q = p - centre;
  // This is 0 on the edge but not a length, so it is divided by its slope. With half axes (0.4,
  // 0.13), a point 0.5 to the right gives 0.25 over a slope of 2.5, or 0.1, the true distance. At
  // the centre both lengths are 0, and the floors of 1e-4 prevent a division by zero.
  const float g = glm::length(q / r) - 1.f;
  const float grad = glm::length(q / (r * r)) / std::max(glm::length(q / r), 1e-4f);
  return g / std::max(grad, 1e-4f);
}

// The colour's alpha is the strength at the centre and falls with the square of t, to a quarter of
// it halfway out. The lambdas copy the arguments, so callers may pass temporaries.
void PaintGlowAt(SpritePainter& s, vec2 centre, float radius, const vec4& colour) {
  s.Fill([centre, radius](vec2 p) { return Circle(p, centre, radius); },
         SpritePainter::Paint([centre, radius, colour](vec2 p) {
           const float t = std::clamp(1.f - glm::length(p - centre) / radius, 0.f, 1.f);
           return vec4(glm::vec3(colour), colour.a * t * t);
         }));
}

const vec4 kDecorInk = Rgb(0.12f, 0.13f, 0.17f);

void PaintCap(SpritePainter& s) {
  const vec4 blue = Rgb(0.16f, 0.42f, 0.88f), deep = Rgb(0.08f, 0.22f, 0.52f);
  s.FillOutlined(
      [](vec2 p) {
        return Capsule(p, {0.18f, 0.13f}, {0.6f, 0.09f}, 0.07f);
      },
      Rgb(0.1f, 0.3f, 0.7f), 0.035f, deep);
  s.FillOutlined(
      [](vec2 p) {
        // Half a disc, flat at y = 0.12. The band joined on the next line covers y = 0.09 to 0.19
        // and hides that straight cut. The peak was painted earlier, so its inner end goes behind
        // the dome.
        const float dome = std::max(Circle(p, {0, 0.12f}, 0.36f), -(p.y - 0.12f));
        return Union(dome, RoundBox(p, {0, 0.14f}, {0.37f, 0.05f}, 0.03f));
      },
      blue, 0.035f, deep);
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {-0.2f, 0.3f}, {-0.08f, 0.4f}, 0.035f);
      },
      Rgb(1, 1, 1, 0.4f));
  s.Fill([](vec2 p) { return Circle(p, {0, 0.5f}, 0.055f); }, deep);
}

void PaintTopHat(SpritePainter& s) {
  const vec4 black = Rgb(0.13f, 0.13f, 0.16f);
  s.FillOutlined(
      [](vec2 p) {
        return Union(RoundBox(p, {0, 0.5f}, {0.25f, 0.31f}, 0.04f),
                     RoundBox(p, {0, 0.19f}, {0.44f, 0.055f}, 0.05f));
      },
      black, 0.03f, Rgb(0.05f, 0.05f, 0.06f));
  s.Fill(
      [](vec2 p) {
        // As wide as the hat's tube, and its lower edge at y = 0.245 rests on the top of the brim.
        return RoundBox(p, {0, 0.31f}, {0.25f, 0.065f}, 0.f);
      },
      Rgb(0.86f, 0.16f, 0.16f));
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {-0.14f, 0.44f}, {-0.14f, 0.7f}, 0.035f);
      },
      Rgb(1, 1, 1, 0.25f));
}

void PaintSkinCrown(SpritePainter& s) {
  const std::vector<vec2> crown = {{-0.44f, 0.1f}, {-0.5f, 0.62f}, {-0.27f, 0.4f},
                                   {-0.14f, 0.7f}, {0.f, 0.44f},   {0.14f, 0.7f},
                                   {0.27f, 0.4f},  {0.5f, 0.62f},  {0.44f, 0.1f}};
  const vec4 gold = Rgb(1.f, 0.78f, 0.15f), deep = Rgb(0.62f, 0.4f, 0.04f);
  s.FillOutlined([crown](vec2 p) { return Polygon(p, crown) - 0.02f; }, gold, 0.035f, deep);
  // Each ball is centred 0.02 above one of the four high points of the outline, and is painted
  // after the crown to cover the tip.
  for (const vec2 tip :
       {vec2(-0.5f, 0.64f), vec2(-0.14f, 0.72f), vec2(0.14f, 0.72f), vec2(0.5f, 0.64f)})
    s.FillOutlined([tip](vec2 p) { return Circle(p, tip, 0.055f); }, gold, 0.03f, deep);
  s.FillOutlined(
      [](vec2 p) {
        return Circle(p, {0, 0.25f}, 0.085f);
      },
      Rgb(0.9f, 0.12f, 0.2f), 0.03f, deep);
}

void PaintHalo(SpritePainter& s) {
  // The glow goes down before the ring, which would otherwise be washed out by it.
  PaintGlowAt(s, {0, 0.64f}, 0.34f, Rgb(1.f, 0.95f, 0.6f, 0.9f));
  s.FillOutlined(
      [](vec2 p) {
        return std::abs(Ellipse(p, {0, 0.68f}, {0.4f, 0.13f})) - 0.045f;
      },
      Rgb(1.f, 0.92f, 0.45f), 0.025f, Rgb(0.85f, 0.62f, 0.1f));
}

void PaintAntenna(SpritePainter& s) {
  s.Fill([](vec2 p) { return Capsule(p, {0, 0.08f}, {0.06f, 0.6f}, 0.04f); }, kDecorInk);
  s.FillOutlined(
      [](vec2 p) {
        // The ball's radius of 0.14 reaches past the rod's end, 0.1 from its centre, so the rod
        // runs in behind it.
        return Circle(p, {0.07f, 0.7f}, 0.14f);
      },
      Rgb(0.92f, 0.18f, 0.2f), 0.035f, Rgb(0.45f, 0.05f, 0.07f));
  s.Fill([](vec2 p) { return Circle(p, {0.02f, 0.75f}, 0.04f); }, Rgb(1, 1, 1, 0.7f));
}

float Horn(vec2 p, float side) {
  // A tapered curve out and up from the top of the head.
  const vec2 a(side * 0.2f, 0.14f), b(side * 0.56f, 0.34f), c(side * 0.44f, 0.82f);
  float d = 1e3f;
  vec2 previous = a;
  for (int i = 1; i <= 8; ++i) {
    const float t = i / 8.f;
    // A point on the quadratic curve that starts at a, is pulled towards b and ends at c. At t =
    // 0.5 on the right side it is (0.44, 0.41).
    const vec2 q = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c;
    // The thickness falls in steps from 0.125 on the first piece to 0.02 on the last. Each piece
    // starts where the one before ended, so the round ends close the joints.
    d = Union(d, Capsule(p, previous, q, 0.12f * (1.f - t) + 0.02f));
    previous = q;
  }
  return d;
}

void PaintHorns(SpritePainter& s) {
  for (float side : {-1.f, 1.f})
    s.FillOutlined([side](vec2 p) { return Horn(p, side); }, Rgb(0.97f, 0.93f, 0.8f), 0.035f,
                   Rgb(0.45f, 0.33f, 0.2f));
}

void PaintBow(SpritePainter& s) {
  const vec4 red = Rgb(0.93f, 0.17f, 0.27f), deep = Rgb(0.5f, 0.05f, 0.12f);
  const std::vector<vec2> left = {{0.f, 0.3f}, {-0.44f, 0.56f}, {-0.44f, 0.06f}};
  const std::vector<vec2> right = {{0.f, 0.3f}, {0.44f, 0.56f}, {0.44f, 0.06f}};
  // Both loops form one shape and meet at (0, 0.3), so they share an outline; the knot painted
  // next covers the meeting point.
  s.FillOutlined(
      [left, right](vec2 p) { return Union(Polygon(p, left), Polygon(p, right)) - 0.05f; }, red,
      0.035f, deep);
  s.FillOutlined(
      [](vec2 p) {
        return RoundBox(p, {0, 0.31f}, {0.1f, 0.12f}, 0.06f);
      },
      Rgb(0.8f, 0.1f, 0.2f), 0.03f, deep);
}

void PaintHeadphones(SpritePainter& s) {
  s.FillOutlined(
      [](vec2 p) {
        // The upper half of a ring, cut off at y = 0.2. The ear cups below are painted over its
        // two ends, and the red cushions over the inner edges of the cups.
        return std::max(std::abs(Circle(p, {0, 0.2f}, 0.42f)) - 0.05f, -(p.y - 0.2f));
      },
      Rgb(0.2f, 0.2f, 0.24f), 0.03f, Rgb(0.05f, 0.05f, 0.06f));
  for (float side : {-1.f, 1.f}) {
    s.FillOutlined(
        [side](vec2 p) {
          return RoundBox(p, {side * 0.44f, 0.16f}, {0.11f, 0.17f}, 0.07f);
        },
        Rgb(0.16f, 0.16f, 0.19f), 0.03f, Rgb(0.05f, 0.05f, 0.06f));
    s.Fill(
        [side](vec2 p) {
          return RoundBox(p, {side * 0.32f, 0.16f}, {0.04f, 0.14f}, 0.035f);
        },
        Rgb(0.9f, 0.2f, 0.22f));
  }
}

void PaintLeaf(SpritePainter& s) {
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {0, 0.08f}, {0.03f, 0.34f}, 0.035f);
      },
      Rgb(0.5f, 0.32f, 0.15f));
  const auto leaf = [](vec2 p) {
    const vec2 q = Rotate(p - vec2(0.18f, 0.56f), 0.7f);
    // The larger of two distances keeps what lies in both circles, here a pointed lens about 0.28
    // wide and 0.55 long. Its place and tilt come from the turned point q.
    return std::max(Circle(q, {-0.2f, 0.f}, 0.34f), Circle(q, {0.2f, 0.f}, 0.34f));
  };
  s.FillOutlined(leaf, Rgb(0.32f, 0.76f, 0.26f), 0.035f, Rgb(0.12f, 0.38f, 0.1f));
  s.Fill(
      [](vec2 p) {
        return Capsule(p, {0.03f, 0.34f}, {0.3f, 0.72f}, 0.02f);
      },
      Rgb(0.6f, 0.9f, 0.45f));
}

void PaintStarOnStick(SpritePainter& s) {
  s.Fill([](vec2 p) { return Capsule(p, {0, 0.08f}, {0, 0.5f}, 0.04f); }, Rgb(0.62f, 0.45f, 0.1f));
  // Painted over the top of the stick and under the star, so the stick fades into the light while
  // the star stays crisp.
  PaintGlowAt(s, {0, 0.62f}, 0.36f, Rgb(1.f, 0.92f, 0.5f, 0.9f));
  s.FillOutlined(
      [](vec2 p) {
        return Star(p, {0, 0.62f}, 0.29f, 0.125f) - 0.02f;
      },
      Rgb(1.f, 0.86f, 0.22f), 0.035f, Rgb(0.75f, 0.5f, 0.05f));
}

// Making the skin number a template argument gives each skin a plain function that takes just the
// painter, the same form as the other entries in the GameIcons list.
template <int N>
void PaintSkin(SpritePainter& s) {
  PaintSkinCube(s, kSkinColours[N]);
  // Indexed by the same number as kSkinColours, so both tables need an entry for each skin, in the
  // same order. Skin 0 has a null entry and is the bare cube.
  void (*const decorations[])(SpritePainter&) = {
      nullptr,    PaintCap, PaintTopHat,     PaintSkinCrown, PaintHalo,       PaintAntenna,
      PaintHorns, PaintBow, PaintHeadphones, PaintLeaf,      PaintStarOnStick};
  if (decorations[N] != nullptr) decorations[N](s);
}
}  // namespace

// The list is built on the first call and then kept, so the returned reference stays valid for
// later callers. Painters are stored here as functions; building the list paints nothing.
const std::vector<PaintedSprite>& GameIcons() {
  static const std::vector<PaintedSprite> sprites = {
      {"Coin", PaintCoin},
      {"Gem", PaintGem},
      {"Cube", PaintCube},
      {"Ball", PaintBall},
      {"Hand", PaintHand},
      {"Star", PaintStar},
      {"Flag", PaintFlag},
      {"Triangle", PaintTriangle},
      {"Video", PaintVideo},
      {"Play", PaintPlay},
      {"Pause", PaintPause},
      {"Settings", PaintSettings},
      {"Close", PaintClose},
      {"Check", PaintCheck},
      {"Lock", PaintLock},
      {"Arrow", PaintArrow},
      {"Sound", PaintSound},
      {"SoundOff", PaintSoundOff},
      {"Music", PaintMusic},
      {"Vibrate", PaintVibrate},
      {"Magnet", PaintMagnet},
      {"Shirt", PaintShirt},
      {"Crown", PaintCrown},
      {"Home", PaintHome},
      {"Restart", PaintRestart},
      {"Plus", PaintPlus},
      {"Glow", PaintGlow},
      {"Shadow", PaintShadow},
      {"Ring", PaintRing},
      {"StarEmpty", PaintStarEmpty},
      {"Knob", PaintKnob},
      // Pictures shown big (the panels' emblems, the skins in the shop and the win panel),
      // painted finer.
      {"Heart", PaintHeart, 256},
      {"Trophy", PaintTrophy, 256},
      {"Gift", PaintGift, 256},
      {"Skin0", PaintSkin<0>, 256},
      {"Skin1", PaintSkin<1>, 256},
      {"Skin2", PaintSkin<2>, 256},
      {"Skin3", PaintSkin<3>, 256},
      {"Skin4", PaintSkin<4>, 256},
      {"Skin5", PaintSkin<5>, 256},
      {"Skin6", PaintSkin<6>, 256},
      {"Skin7", PaintSkin<7>, 256},
      {"Skin8", PaintSkin<8>, 256},
      {"Skin9", PaintSkin<9>, 256},
      {"Skin10", PaintSkin<10>, 256},
  };
  return sprites;
}

}  // namespace stackrunner
