#pragma once
/// TrailRenderer: a ribbon left behind its object as it moves.
///
/// Design
/// - Every frame (the graphics system's late-frame phase, after all movement) the trail looks
///   at its object's world position. When the object has moved `minVertexDistance` from the
///   newest recorded point, a point {position, time} is recorded. Points older than `time`
///   seconds are dropped, so a trail shrinks away when its object stands still.
/// - Points live in a ring buffer of fixed capacity (`SetCapacity`, default kDefaultCapacity):
///   recording never allocates; when full, the oldest point is overwritten.
/// - Between recorded points the head (the object's current position, age 0) is drawn as the
///   first point while `emitting`, so the ribbon always reaches the object.
/// - Ages count scaled time: a paused game freezes its trails.
/// - Enabling the trail (or activating its object) clears it, so an object moved while its
///   trail was off does not draw a streak from the old place to the new one.
/// - The renderer draws, from head (0) to tail (1): width from startWidth to endWidth and the
///   colour of `colorGradient`, at each point's age divided by `time`; the ribbon faces the
///   camera. Trails are drawn after opaque geometry, lower sortingOrder first.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/graphics/Gradient.h"

namespace engine {

template <class T>
class TypeDescriptor;

/// A recorded point of a trail.
struct TrailPoint {
  glm::vec3 position{0.f};  ///< world units
  double time = 0.0;        ///< scaled seconds since start when it was recorded
};

class TrailRenderer : public Component {
 public:
  static constexpr int kDefaultCapacity = 256;

  TrailRenderer();
  const char* TypeName() const override { return "TrailRenderer"; }
  /// Declares the fields content files set (engine/graphics/GraphicsContent.cpp).
  static void Describe(TypeDescriptor<TrailRenderer>& d);

  float time = 0.5f;               ///< seconds a point lives
  float startWidth = 0.5f;         ///< world units, at the head
  float endWidth = 0.f;            ///< world units, at the tail
  float minVertexDistance = 0.1f;  ///< world units between recorded points
  Gradient colorGradient;          ///< head (0) to tail (1); white when it has no keys
  int sortingOrder = 0;            ///< draw order among trails: lower first
  bool emitting = true;            ///< records new points; off lets the trail die away

  /// Changes how many points the ring holds (allocates; keeps the newest points).
  void SetCapacity(int capacity);
  int Capacity() const { return static_cast<int>(ring_.size()); }
  /// Drops every point.
  void Clear();

  /// Points to draw, the head first when emitting: index 0 is the newest.
  int PointCount() const;
  /// Point `index` (0 = newest); asserts on an index out of range.
  TrailPoint GetPoint(int index) const;
  /// Age of point `index` over `time`, 0 at the head to 1 at the end of its life.
  float NormalizedAge(int index) const;
  /// Width (world units) and colour at a normalized age.
  float WidthAt(float normalizedAge) const;
  Color ColorAt(float normalizedAge) const { return colorGradient.Evaluate(normalizedAge); }

  /// Records the object's position at scaled time `now` and drops expired points (called by
  /// the graphics system each frame; tests may call it directly).
  void Record(double now);

  void OnEnable() override;
  void OnDisable() override;

 private:
  const TrailPoint& Recorded(int newestFirst) const;  // ring index from the newest

  std::vector<TrailPoint> ring_;
  int start_ = 0;    // index of the oldest recorded point
  int count_ = 0;    // recorded points in the ring
  TrailPoint head_;  // the object's position when it is short of a new point
  bool hasHead_ = false;
  double lastNow_ = 0.0;  // time of the last Record
};

}  // namespace engine
