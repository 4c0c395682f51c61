// UiSystem: layout, draw list and hit testing of every canvas of one engine.
//
// Layout is a depth-first walk of each active root canvas, top-down, so every rectangle is
// synced against a parent already synced this pass (RectTransform.h says how a rectangle
// and its Transform agree). The same walk collects the graphics in draw order with their
// local-to-canvas matrices and group alphas; hit testing scans that list backwards, so it
// agrees with what is drawn by construction. The walk reuses its vectors: once warm it
// allocates nothing.
//
// A rectangle keeps the local-to-canvas matrix the walk made for it, with the change stamp
// of its Transform and the version of its parent's matrix; while both are the same the
// matrix is reused (the same product of the same values), and a changed one takes a fresh
// version so everything below it is made again. Objects without a RectTransform have
// nowhere to keep one: theirs is made on every walk, with a fresh version.

#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Canvas sizes are asked for many times per layout; finding the system through the
// engine's list each time would cost a search per rectangle.
struct CurrentCache {
  const Engine* engine = nullptr;
  UiSystem* ui = nullptr;
};
CurrentCache gCache;

}  // namespace

UiSystem::UiSystem() : router_(std::make_unique<PointerRouter>(*this)) {}

UiSystem::~UiSystem() {
  if (gCache.ui == this) gCache = {};
}

UiSystem* UiSystem::Current() {
  const Engine* engine = Engine::Current();
  if (engine == nullptr) return nullptr;
  if (gCache.engine != engine || gCache.ui == nullptr)
    gCache = {engine, engine->GetSystem<UiSystem>()};
  return gCache.ui;
}

void UiSystem::SetScreenSize(const glm::vec2& pixels) {
  assert(pixels.x > 0.f && pixels.y > 0.f && "screen size must be positive pixels");
  screenSize_ = pixels;
}

void UiSystem::Register(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
  const auto it = std::find(canvases_.begin(), canvases_.end(), canvas);
  if (it != canvases_.end()) canvases_.erase(it);
}

void UiSystem::Refresh() {
  order_.clear();
  for (const Canvas* c : canvases_)
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) order_.push_back(c);
  // Stable insertion sort by sorting order (few canvases; std::stable_sort may allocate).
  for (size_t i = 1; i < order_.size(); ++i) {
    const Canvas* c = order_[i];
    size_t j = i;
    for (; j > 0 && order_[j - 1]->sortingOrder > c->sortingOrder; --j) order_[j] = order_[j - 1];
    order_[j] = c;
  }
  drawList_.clear();
  for (const Canvas* c : order_)
    Walk(*c->GetTransform(), *c, glm::mat4(1.f), 0, glm::vec2(0.f), glm::vec2(0.5f), 1.f, true,
         true);
}

void UiSystem::Walk(Transform& t, const Canvas& root, const glm::mat4& parentToCanvas,
                    uint64_t parentVersion, const glm::vec2& parentSize,
                    const glm::vec2& parentPivot, float alpha, bool blocksRaycasts, bool isRoot) {
  GameObject* go = t.GetGameObject();
  if (!go->ActiveInHierarchy()) return;

  // Kinds by role bits: this walk visits every interface object every frame.
  RectTransform* rect = nullptr;
  for (const auto& owned : go->Components()) {
    Component* c = owned.get();
    if (rect == nullptr && c->HasRole(ComponentRole::RectTransform)) {
      rect = static_cast<RectTransform*>(c);
      continue;
    }
    if (c->HasRole(ComponentRole::CanvasGroup)) {
      const auto* group = static_cast<const CanvasGroup*>(c);
      if (!group->Enabled()) continue;
      alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
      blocksRaycasts = group->ignoreParentGroups ? group->blocksRaycasts
                                                 : blocksRaycasts && group->blocksRaycasts;
    } else if (c->HasRole(ComponentRole::Selectable) && c->Enabled()) {
      static_cast<Selectable*>(c)->UpdateVisualState();  // may move a slider's fill and handle
    }
  }

  glm::vec2 size(0.f);
  glm::vec2 pivot(0.5f);
  const glm::mat4* toCanvas = nullptr;
  glm::mat4 made;  // the matrix of an object without a RectTransform
  uint64_t version = 0;
  if (isRoot) {
    size = root.Size();
    pivot = root.Pivot();
    if (rect != nullptr)
      rect->SyncAsRoot(size);
    else if (t.Parent() == nullptr)
      t.SetLocalPosition(glm::vec3(pivot * size, t.LocalPosition().z));
    made = glm::translate(glm::mat4(1.f), glm::vec3(pivot * size, 0.f));
    if (rect != nullptr) {
      if (rect->walkVersion_ == 0 || made != rect->walkToCanvas_) {
        rect->walkToCanvas_ = made;
        rect->walkVersion_ = NextMatrixVersion();
      }
      // No parent's matrix is version 0: a canvas nested again later (its outer canvas back,
      // no Transform moved) makes its matrix afresh instead of keeping this root one.
      rect->walkParentVersion_ = 0;
      toCanvas = &rect->walkToCanvas_;
      version = rect->walkVersion_;
    } else {
      toCanvas = &made;
      version = NextMatrixVersion();
    }
  } else if (rect != nullptr) {
    size = rect->SyncWith(parentSize, parentPivot);  // may move the Transform: stamp after it
    pivot = rect->pivot;
    const uint64_t stamp = t.ChangeStamp();
    if (rect->walkVersion_ == 0 || rect->walkStamp_ != stamp ||
        rect->walkParentVersion_ != parentVersion) {
      rect->walkToCanvas_ = parentToCanvas * LocalMatrix(t);
      rect->walkStamp_ = stamp;
      rect->walkParentVersion_ = parentVersion;
      rect->walkVersion_ = NextMatrixVersion();
    }
    toCanvas = &rect->walkToCanvas_;
    version = rect->walkVersion_;
  } else {
    made = parentToCanvas * LocalMatrix(t);
    toCanvas = &made;
    version = NextMatrixVersion();
  }

  if (rect != nullptr) {
    const Rect local{-pivot * size, size};
    for (const auto& owned : go->Components())
      if (owned->HasRole(ComponentRole::Graphic) && owned->Enabled())
        drawList_.push_back(UiDrawItem{static_cast<Graphic*>(owned.get()), &root, *toCanvas, local,
                                       alpha, blocksRaycasts});
  }

  const std::vector<Transform*>& children = t.Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->GetGameObject()->ActiveInHierarchy())  // inactive subtrees: not even a call
      Walk(*children[i], root, *toCanvas, version, size, pivot, alpha, blocksRaycasts, false);
}

UiRaycastHit UiSystem::Raycast(const glm::vec2& screenPoint) {
  Refresh();
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    const UiDrawItem& item = *it;
    if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
    const glm::vec2 canvasPoint = item.canvas->ScreenToCanvas(screenPoint);
    glm::vec2 local(0.f);
    if (!CanvasPointToLocal(item.localToCanvas, canvasPoint, local)) continue;
    if (!item.rect.Contains(local)) continue;
    return UiRaycastHit{item.graphic->GetGameObject(), item.graphic, item.canvas, canvasPoint};
  }
  return {};
}

void UiSystem::LateFrame() {
  Refresh();
}

}  // namespace engine
