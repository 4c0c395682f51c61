#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

const Canvas* RootCanvasOn(const Transform& t) {
  const Canvas* c = t.GetGameObject()->GetComponent<Canvas>();
  return c != nullptr && c->IsRootCanvas() ? c : nullptr;
}

// Bit for bit the same (a write of it would change nothing, signed zeros and NaNs included).
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
  return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
}

RectTransform* RectOf(const Transform* t) {
  return t != nullptr ? t->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

// Local space of `t` to canvas units of its root canvas (world space when it has none).
glm::mat4 CanvasMatrixOf(const Transform& t) {
  if (const Canvas* c = RootCanvasOn(t))
    return glm::translate(glm::mat4(1.f), glm::vec3(c->Pivot() * c->Size(), 0.f));
  if (const Transform* parent = t.Parent()) return CanvasMatrixOf(*parent) * LocalMatrix(t);
  return LocalMatrix(t);
}

}  // namespace

glm::mat4 LocalMatrix(const Transform& transform) {
  return glm::translate(glm::mat4(1.f), transform.LocalPosition()) *
         glm::mat4_cast(transform.LocalRotation()) *
         glm::scale(glm::mat4(1.f), transform.LocalScale());
}

bool CanvasPointToLocal(const glm::mat4& localToCanvas, const glm::vec2& canvasPoint,
                        glm::vec2& local) {
  // Canvas units are seen straight along z, so a point of the local plane z = 0 lands at
  // A * (x, y) + t, with A the upper-left 2x2 block: invert just that.
  const glm::mat2 a{glm::vec2(localToCanvas[0]), glm::vec2(localToCanvas[1])};
  const float det = glm::determinant(a);
  if (std::abs(det) < 1e-12f) return false;
  local = glm::inverse(a) * (canvasPoint - glm::vec2(localToCanvas[3]));
  return true;
}

glm::vec2 RectTransform::AnchoredPosition() {
  Refresh();
  return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
  anchoredPosition = position;
  Refresh();
}

glm::vec2 RectTransform::Size() const {
  if (const Canvas* c = RootCanvasOn(*GetTransform())) return c->Size();
  glm::vec2 parentSize(0.f);
  if (const Transform* parent = GetTransform()->Parent()) {
    if (const RectTransform* rect = RectOf(parent))
      parentSize = rect->Size();
    else if (const Canvas* c = parent->GetGameObject()->GetComponent<Canvas>())
      parentSize = c->Size();
  }
  return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::GetRect() const {
  const glm::vec2 size = Size();
  return Rect{-pivot * size, size};
}

void RectTransform::SetSize(const glm::vec2& size) {
  sizeDelta += size - Size();
}

glm::mat4 RectTransform::LocalToCanvas() {
  Refresh();
  return CanvasMatrixOf(*GetTransform());
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() {
  const glm::mat4 m = LocalToCanvas();
  const Rect r = GetRect();
  const glm::vec2 lo = r.min;
  const glm::vec2 hi = r.Max();
  auto map = [&m](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.f, 1.f)); };
  return {map(lo.x, lo.y), map(lo.x, hi.y), map(hi.x, hi.y), map(hi.x, lo.y)};
}

Rect RectTransform::CanvasRect() {
  const std::array<glm::vec2, 4> corners = CanvasCorners();
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect{lo, hi - lo};
}

glm::vec2 RectTransform::CanvasPosition() {
  return glm::vec2(LocalToCanvas()[3]);
}

void RectTransform::SetCanvasPosition(const glm::vec2& canvasPoint) {
  Transform* t = GetTransform();
  if (RootCanvasOn(*t) != nullptr) return;  // a root canvas covers the screen; it stays put
  Refresh();
  const glm::mat4 parentToCanvas =
      t->Parent() != nullptr ? CanvasMatrixOf(*t->Parent()) : glm::mat4(1.f);
  const float depth = (parentToCanvas * glm::vec4(t->LocalPosition(), 1.f)).z;
  const glm::vec4 local = glm::inverse(parentToCanvas) * glm::vec4(canvasPoint, depth, 1.f);
  t->SetLocalPosition(glm::vec3(local));
  Refresh();  // the anchored position follows the move
}

glm::vec2 RectTransform::CanvasToLocal(const glm::vec2& canvasPoint) {
  glm::vec2 local(0.f);
  CanvasPointToLocal(LocalToCanvas(), canvasPoint, local);
  return local;
}

bool RectTransform::ContainsCanvasPoint(const glm::vec2& canvasPoint) {
  glm::vec2 local(0.f);
  return CanvasPointToLocal(LocalToCanvas(), canvasPoint, local) && GetRect().Contains(local);
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = GetTransform(); t != nullptr; t = t->Parent())
    if (Canvas* c = t->GetGameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

RectTransform* RectTransform::ParentRect() const {
  return RectOf(GetTransform()->Parent());
}

void RectTransform::Refresh() {
  RefreshAndSize();
}

glm::vec2 RectTransform::RefreshAndSize() {
  Transform* t = GetTransform();
  if (const Canvas* c = RootCanvasOn(*t)) {
    const glm::vec2 size = c->Size();
    SyncAsRoot(size);
    return size;
  }
  glm::vec2 parentSize(0.f);
  glm::vec2 parentPivot(0.5f);
  if (Transform* parent = t->Parent()) {
    if (RectTransform* rect = RectOf(parent)) {
      parentSize = rect->RefreshAndSize();
      parentPivot = rect->pivot;
    } else {
      if (const Canvas* c = parent->GetGameObject()->GetComponent<Canvas>()) {
        parentSize = c->Size();
        parentPivot = c->Pivot();
      }
      // A plain Transform in between: the rectangles further up still need to be current
      // for canvas positions.
      for (Transform* up = parent->Parent(); up != nullptr; up = up->Parent())
        if (RectTransform* rect = RectOf(up)) {
          rect->Refresh();
          break;
        }
    }
  }
  return SyncWith(parentSize, parentPivot);
}

void RectTransform::Awake() {
  Refresh();
}

glm::vec2 RectTransform::SyncWith(const glm::vec2& parentSize, const glm::vec2& parentPivot) {
  Transform* t = GetTransform();
  const glm::vec2 reference = anchorMin + (anchorMax - anchorMin) * pivot;
  const glm::vec2 offset = parentSize * (reference - parentPivot);
  const glm::vec3 position = t->LocalPosition();
  glm::vec2 local(position);
  bool write = false;
  if (!synced_) {
    // First sync: whichever of the two was set (a content file may give either).
    if (anchoredPosition == glm::vec2(0.f) && local != glm::vec2(0.f))
      anchoredPosition = local - offset;
    else
      write = true;
  } else if (anchoredPosition != lastAnchored_) {
    write = true;  // the field was written: it wins
  } else if (local != lastLocal_) {
    anchoredPosition = local - offset;  // the Transform was moved
  } else if (offset != lastOffset_) {
    write = true;  // the parent or the anchors changed: keep the anchored position
  }
  if (write) {
    local = anchoredPosition + offset;
    t->SetLocalPosition(glm::vec3(local, position.z));
  }
  synced_ = true;
  lastAnchored_ = anchoredPosition;
  lastLocal_ = local;
  lastOffset_ = offset;
  return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SyncAsRoot(const glm::vec2& canvasSize) {
  Transform* t = GetTransform();
  // A root canvas at the scene root sits with its bottom-left corner on the world origin,
  // so world positions of interface objects read as canvas units.
  if (t->Parent() == nullptr) {
    const glm::vec3 corner(pivot * canvasSize, t->LocalPosition().z);
    if (!SameBits(t->LocalPosition(), corner)) t->SetLocalPosition(corner);  // no stamp if kept
  }
  synced_ = true;
  lastAnchored_ = anchoredPosition;
  lastLocal_ = glm::vec2(t->LocalPosition());
  lastOffset_ = glm::vec2(0.f);
}

}  // namespace engine
