// OrientedBoxContact: box against box, either turned.
//
// Requirements
// - A turned box lying on a face (a knocked-out cube come to rest) meets what is under it at
//   the corners of that face, at its true height: it rests flat, and a box on an edge tips.
// - Contacts are speculative: boxes up to `margin` apart meet, with a positive separation.
// - Deterministic: the same boxes give the same points in the same order.
//
// Algorithm
// 1. Separating axes: the 3 face normals of each box and the 9 cross products of their edges.
//    Along each, the gap between the boxes' projections; any gap of `margin` or more means no
//    contact. The axis with the largest gap (the least penetration) is the contact normal;
//    B's faces must beat A's, and edges must beat faces, by a small tolerance, so that a box
//    lying flat keeps the same reference face from step to step.
// 2. Face contact: the face of the other (incident) box most against the normal is clipped
//    by the four side planes of the reference face (Sutherland-Hodgman); each clipped corner
//    closer than `margin` to the reference face is a point, halfway between the two. More than
//    four are cut to four that span the largest area: the deepest, the farthest from it, and
//    the farthest on either side of the line through those two.
// 3. Edge contact: one point halfway between the closest points of the two edges that meet.

#include "engine/physics/internal/OrientedBoxContact.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Faces of B must show a gap larger than A's by this share of its size plus
// kAbsoluteTolerance to be taken as the reference, and edges so against faces.
constexpr float kRelativeTolerance = 0.02f;
constexpr float kAbsoluteTolerance = 0.001f;
// Edge pairs closer to parallel than this (squared sine) give no axis of their own.
constexpr float kParallelEdges = 1e-6f;
// Clipping a quadrilateral by four planes leaves at most eight corners.
constexpr int kMaxClipped = 8;

struct Box {
  glm::vec3 center;
  glm::vec3 axis[3];  // unit, the box's own axes in the world
  glm::vec3 half;     // half sizes along them
};

Box BoxOf(const WorldShape& s) {
  Box b;
  if (s.oriented) {
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    b.center = s.center;
    for (int k = 0; k < 3; ++k) b.axis[k] = r[k];
    b.half = s.half;
    return b;
  }
  b.center = s.box.Center();
  for (int k = 0; k < 3; ++k) {
    b.axis[k] = glm::vec3(0.f);
    b.axis[k][k] = 1.f;
  }
  b.half = s.box.Extents();
  return b;
}

// Half the length of the box's shadow on the unit axis `n`.
float Reach(const Box& b, const glm::vec3& n) {
  return b.half.x * std::abs(glm::dot(b.axis[0], n)) + b.half.y * std::abs(glm::dot(b.axis[1], n)) +
         b.half.z * std::abs(glm::dot(b.axis[2], n));
}

// True when `gap` beats `than` by the tolerances.
bool Beats(float gap, float than) {
  return gap > than + kRelativeTolerance * std::abs(than) + kAbsoluteTolerance;
}

// A candidate normal (unit, from A to B) and the gap along it.
struct Axis {
  glm::vec3 normal{0.f};
  float gap = -INFINITY;
  int first = -1;   // the face (0..2) or, for an edge axis, A's edge
  int second = -1;  // for an edge axis, B's edge
};

Axis Along(const Box& a, const Box& b, const glm::vec3& d, const glm::vec3& n, int first,
           int second) {
  const float t = glm::dot(d, n);
  return {t < 0.f ? -n : n, std::abs(t) - Reach(a, n) - Reach(b, n), first, second};
}

// The box's axis `k` pointing along `n` (or against it when `toward` is false), times its
// half size: from the centre to that face.
glm::vec3 ToFace(const Box& b, int k, const glm::vec3& n, bool toward) {
  const bool along = glm::dot(b.axis[k], n) >= 0.f;
  return b.axis[k] * (along == toward ? b.half[k] : -b.half[k]);
}

// Keeps the part of the polygon `in` where dot(p, n) <= limit.
int Clip(const glm::vec3* in, int count, const glm::vec3& n, float limit, glm::vec3* out) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const glm::vec3& p = in[i];
    const glm::vec3& q = in[(i + 1) % count];
    const float dp = glm::dot(p, n) - limit;
    const float dq = glm::dot(q, n) - limit;
    if (dp <= 0.f) out[kept++] = p;
    if ((dp < 0.f && dq > 0.f) || (dp > 0.f && dq < 0.f))
      out[kept++] = p + (q - p) * (dp / (dp - dq));
  }
  return kept;
}

// Twice the signed area of the triangle (a, b, c) seen along `n`.
float Area(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& n) {
  return glm::dot(glm::cross(b - a, c - a), n);
}

// Cuts `points` to the four that span the largest area (see the header comment).
void KeepFour(const ContactPoint* points, int count, ContactManifold& out) {
  int deepest = 0;
  for (int i = 1; i < count; ++i)
    if (points[i].separation < points[deepest].separation) deepest = i;
  const glm::vec3& p0 = points[deepest].point;
  int far = deepest;
  float farthest = -1.f;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 d = points[i].point - p0;
    if (const float d2 = glm::dot(d, d); d2 > farthest) {
      farthest = d2;
      far = i;
    }
  }
  const glm::vec3& p1 = points[far].point;
  int left = -1;
  int right = -1;
  float most = 0.f;
  float least = 0.f;
  for (int i = 0; i < count; ++i) {
    const float area = Area(p0, p1, points[i].point, out.normal);
    if (area > most) {
      most = area;
      left = i;
    } else if (area < least) {
      least = area;
      right = i;
    }
  }
  const int chosen[4] = {deepest, far, left, right};
  for (int c = 0; c < 4; ++c) {
    const int i = chosen[c];
    if (i < 0 || (c == 1 && far == deepest)) continue;
    out.Add(points[i].point, points[i].separation);
  }
}

// The face contact of `ref`'s face `k` (normal `n`, pointing into `inc`) against `inc`.
void FaceContact(const Box& ref, int k, const glm::vec3& n, const Box& inc, float margin,
                 ContactManifold& out) {
  // The incident face: the one of `inc` most against the normal.
  int j = 0;
  for (int m = 1; m < 3; ++m)
    if (std::abs(glm::dot(inc.axis[m], n)) > std::abs(glm::dot(inc.axis[j], n))) j = m;
  const glm::vec3 face = inc.center + ToFace(inc, j, n, false);
  const glm::vec3 u = inc.axis[(j + 1) % 3] * inc.half[(j + 1) % 3];
  const glm::vec3 v = inc.axis[(j + 2) % 3] * inc.half[(j + 2) % 3];
  glm::vec3 polygon[kMaxClipped] = {face + u + v, face - u + v, face - u - v, face + u - v};
  glm::vec3 clipped[kMaxClipped];
  int count = 4;
  // The side planes of the reference face, in its frame: |dot(p - centre, side)| <= half.
  for (int side : {(k + 1) % 3, (k + 2) % 3})
    for (float sign : {1.f, -1.f}) {
      const glm::vec3 axis = ref.axis[side] * sign;
      count = Clip(polygon, count, axis, glm::dot(ref.center, axis) + ref.half[side], clipped);
      for (int i = 0; i < count; ++i) polygon[i] = clipped[i];
    }
  const glm::vec3 refFace = ref.center + n * ref.half[k];
  ContactPoint points[kMaxClipped];
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const float separation = glm::dot(polygon[i] - refFace, n);
    if (separation < margin) points[found++] = {polygon[i] - n * (separation * 0.5f), separation};
  }
  if (found <= ContactManifold::kMaxPoints) {
    for (int i = 0; i < found; ++i) out.Add(points[i].point, points[i].separation);
    return;
  }
  KeepFour(points, found, out);
}

// The closest points of A's edge `i` and B's edge `j` that meet along `axis`.
void EdgeContact(const Box& a, const Box& b, const Axis& axis, ContactManifold& out) {
  const int i = axis.first;
  const int j = axis.second;
  const glm::vec3& n = axis.normal;
  glm::vec3 pa = a.center;
  glm::vec3 pb = b.center;
  for (int k = 0; k < 3; ++k) {
    if (k != i) pa += ToFace(a, k, n, true);
    if (k != j) pb += ToFace(b, k, n, false);
  }
  const glm::vec3& ea = a.axis[i];
  const glm::vec3& eb = b.axis[j];
  const glm::vec3 r = pa - pb;
  const float cosine = glm::dot(ea, eb);
  const float c = glm::dot(ea, r);
  const float f = glm::dot(eb, r);
  const float denominator = 1.f - cosine * cosine;  // not parallel: the axis exists
  float s = glm::clamp((cosine * f - c) / denominator, -a.half[i], a.half[i]);
  const float t = glm::clamp(cosine * s + f, -b.half[j], b.half[j]);
  s = glm::clamp(cosine * t - c, -a.half[i], a.half[i]);
  out.Add(((pa + ea * s) + (pb + eb * t)) * 0.5f, axis.gap);
}

}  // namespace

bool OrientedBoxContact(const WorldShape& sa, const WorldShape& sb, float margin,
                        ContactManifold& out) {
  const Box a = BoxOf(sa);
  const Box b = BoxOf(sb);
  const glm::vec3 d = b.center - a.center;
  Axis faceA;
  Axis faceB;
  for (int k = 0; k < 3; ++k) {
    const Axis alongA = Along(a, b, d, a.axis[k], k, -1);
    if (alongA.gap >= margin) return false;
    if (alongA.gap > faceA.gap) faceA = alongA;
    const Axis alongB = Along(a, b, d, b.axis[k], k, -1);
    if (alongB.gap >= margin) return false;
    if (alongB.gap > faceB.gap) faceB = alongB;
  }
  Axis edge;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 l = glm::cross(a.axis[i], b.axis[j]);
      const float length2 = glm::dot(l, l);
      if (length2 < kParallelEdges) continue;
      const Axis along = Along(a, b, d, l / std::sqrt(length2), i, j);
      if (along.gap >= margin) return false;
      if (along.gap > edge.gap) edge = along;
    }
  const bool useB = Beats(faceB.gap, faceA.gap);
  const Axis& face = useB ? faceB : faceA;
  out.count = 0;
  if (Beats(edge.gap, face.gap)) {
    out.normal = edge.normal;
    EdgeContact(a, b, edge, out);
    return true;
  }
  if (useB) {
    // B is the reference: its face points from B into A, against the pair's normal.
    out.normal = face.normal;
    FaceContact(b, face.first, -face.normal, a, margin, out);
  } else {
    out.normal = face.normal;
    FaceContact(a, face.first, face.normal, b, margin, out);
  }
  return out.count > 0;
}

}  // namespace engine
