/*
 * Works out an image's fill amount, native size and drawn rectangle. Sprite sizes come from
 * SpriteTable and the layout rectangle from the RectTransform; when the sprite size is unknown,
 * both sizing methods leave the rectangle as it is. DrawRect only computes a result, while
 * SetNativeSize changes the RectTransform.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteTable.h"

namespace engine {

const char* ToString(FillMethod method) {
  switch (method) {
    case FillMethod::None:
      return "None";
    case FillMethod::Horizontal:
      return "Horizontal";
    case FillMethod::Vertical:
      return "Vertical";
    case FillMethod::Radial360:
      return "Radial360";
  }
  return "None";
}

float Image::ClampedFillAmount() const {
  return std::clamp(fillAmount, 0.f, 1.f);
}

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return;
  const SpriteInfo* info = SpriteTable::Find(sprite);
  if (info == nullptr || info->size.x <= 0.f || info->size.y <= 0.f) {
    const glm::vec2 size = rect->Size();
    Log::Warning("UI: [" + sprite + "] sprite size unknown for SetNativeSize, keeping " +
                 std::to_string(static_cast<int>(size.x)) + "x" +
                 std::to_string(static_cast<int>(size.y)));
    return;
  }
  rect->SetSize(info->size);
}

Rect Image::DrawRect() const {
  const RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return {};
  Rect r = rect->GetRect();
  if (!preserveAspect) return r;
  const SpriteInfo* info = SpriteTable::Find(sprite);
  // Both aspects below divide by a height, so zero sizes leave early with the full rectangle.
  if (info == nullptr || info->size.x <= 0.f || info->size.y <= 0.f || r.size.x <= 0.f ||
      r.size.y <= 0.f)
    return r;
  const float spriteAspect = info->size.x / info->size.y;
  const float rectAspect = r.size.x / r.size.y;
  glm::vec2 size = r.size;
  // A 200 x 100 sprite in a 100 x 100 rectangle has aspect 2 against 1, so it is drawn 100 x 50.
  if (spriteAspect > rectAspect)
    size.y = size.x / spriteAspect;  // wider sprite: full width, bars above and below
  else
    size.x = size.y * spriteAspect;
  return Rect{r.Center() - size * 0.5f, size};
}

}  // namespace engine
