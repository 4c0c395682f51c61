/*
 * Records an object's path in a ring of timed points and answers queries about the ribbon's
 * points, ages and widths. Record drops expired points, then either stores a new one or sets a
 * temporary head; the queries read that state, with the head, when present, as index 0 ahead of
 * the ring.
 */
#include "engine/graphics/TrailRenderer.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Transform.h"
#include "engine/graphics/GraphicsSystem.h"

namespace engine {

TrailRenderer::TrailRenderer() : ring_(kDefaultCapacity) {}

void TrailRenderer::SetCapacity(int capacity) {
  assert(capacity >= 2 && "a trail needs room for at least two points");
  std::vector<TrailPoint> ring(static_cast<size_t>(capacity));
  const int keep = std::min(count_, capacity);
  // Oldest of the kept points first, so start_ becomes 0.
  for (int i = 0; i < keep; ++i) ring[static_cast<size_t>(i)] = Recorded(keep - 1 - i);
  ring_ = std::move(ring);
  start_ = 0;
  count_ = keep;
}

void TrailRenderer::Clear() {
  start_ = 0;
  count_ = 0;
  hasHead_ = false;
}

const TrailPoint& TrailRenderer::Recorded(int newestFirst) const {
  const int size = static_cast<int>(ring_.size());
  // Wraps past the end: with 4 slots, start_ 3 and count_ 2, the newest point is at (3 + 2 - 1) %
  // 4 = 0.
  return ring_[static_cast<size_t>((start_ + count_ - 1 - newestFirst) % size)];
}

int TrailRenderer::PointCount() const {
  return count_ + (hasHead_ ? 1 : 0);
}

TrailPoint TrailRenderer::GetPoint(int index) const {
  assert(index >= 0 && index < PointCount() && "trail point index out of range");
  if (hasHead_) {
    if (index == 0) return head_;
    --index;
  }
  return Recorded(index);
}

float TrailRenderer::NormalizedAge(int index) const {
  if (time <= 0.f) return 1.f;
  // Measured from the last Record, so ages stand still between calls.
  const double age = lastNow_ - GetPoint(index).time;
  return std::clamp(static_cast<float>(age / time), 0.f, 1.f);
}

float TrailRenderer::WidthAt(float normalizedAge) const {
  const float t = std::clamp(normalizedAge, 0.f, 1.f);
  return startWidth + (endWidth - startWidth) * t;
}

void TrailRenderer::Record(double now) {
  lastNow_ = now;
  const int size = static_cast<int>(ring_.size());
  // Points are stored oldest first, so the loop can stop at the first one still alive.
  while (count_ > 0 && now - ring_[static_cast<size_t>(start_)].time > time) {
    start_ = (start_ + 1) % size;
    --count_;
  }
  hasHead_ = false;
  if (!emitting) return;
  const glm::vec3 p = GetTransform()->Position();
  // With an empty ring there is nothing to measure from, so the position is recorded at once.
  if (count_ > 0) {
    const float moved = glm::distance(Recorded(0).position, p);
    if (moved < minVertexDistance) {
      // Not far enough for a new point: the head follows the object on its own (and is
      // not needed while the object stands on the newest point).
      head_ = {p, now};
      hasHead_ = moved > 0.f;
      return;
    }
  }
  // Dropping the oldest first keeps count_ within the ring, and the write below then lands in the
  // slot just freed.
  if (count_ == size) {
    start_ = (start_ + 1) % size;  // full: the oldest point gives way
    --count_;
  }
  ring_[static_cast<size_t>((start_ + count_) % size)] = {p, now};
  ++count_;
}

void TrailRenderer::OnEnable() {
  Clear();
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Register(this);
}

void TrailRenderer::OnDisable() {
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Unregister(this);
}

}  // namespace engine
