/// LevelBar: with L = "CurrentLevelUI" and r = L % 5 (C++ remainder, the sign of L):
/// - L >= 1, r = 0 (fifth of a group): fill 1; points 3, 2, 1, 0 show L-4+k, passed;
/// - L = 0: fill 0 only;
/// - L < 0: nothing;
/// - r in 1..4: fill (r-1)/4; point r-1 shows L, current; points r..3 show the levels to
///   come; points r-2..0 the passed ones.
/// Missing point widgets or sprites are content mistakes: the points that exist are drawn,
/// the rest skipped, and one warning is logged.

#include "game/ui/LevelBar.h"

#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/KeySave.h"

namespace stackrunner {

void LevelBar::OnEnable() {
  SetLevelBar();
}

void LevelBar::SetFill(float amount) {
  if (engine::Image* fill = imgFillLevel.Get()) fill->fillAmount = amount;
}

void LevelBar::SetPoint(int k, int level, int sprite) {
  const size_t i = static_cast<size_t>(k);
  if (i < txtLvPoint.size()) {
    if (engine::Text* text = txtLvPoint[i].Get()) text->text = std::to_string(level);
  }
  if (i < imgLvPoint.size() && static_cast<size_t>(sprite) < sprLevel.size()) {
    if (engine::Image* image = imgLvPoint[i].Get())
      image->sprite = sprLevel[static_cast<size_t>(sprite)];
  }
}

void LevelBar::SetLevelBar() {
  if (txtLvPoint.size() < kPointCount || imgLvPoint.size() < kPointCount || sprLevel.size() < 3) {
    engine::Log::Warning("LevelBar: [" + GetGameObject()->Name() +
                         "] needs 4 point texts, 4 point icons and 3 sprites, drawing what it has");
  }
  const int level = engine::Prefs::GetInt(KeySave::CurrentLevelUI, 0);
  const int r = level % 5;
  if (level >= 1 && r == 0) {
    SetFill(1.f);
    for (int k = kPointCount - 1; k >= 0; --k) SetPoint(k, level - 4 + k, kSpritePassed);
    return;
  }
  if (level == 0) {
    SetFill(0.f);
    return;
  }
  if (r < 1) return;  // negative levels
  SetFill(static_cast<float>(r - 1) * 0.25f);
  SetPoint(r - 1, level, kSpriteCurrent);
  for (int k = r; k < kPointCount; ++k) SetPoint(k, level + 1 + (k - r), kSpriteToCome);
  for (int k = r - 2; k >= 0; --k) SetPoint(k, level - (r - 1 - k), kSpritePassed);
}

void LevelBar::Describe(engine::TypeDescriptor<LevelBar>& d) {
  d.Field("txtLvPoint", &LevelBar::txtLvPoint);
  d.Field("imgLvPoint", &LevelBar::imgLvPoint);
  d.Field("imgFillLevel", &LevelBar::imgFillLevel);
  d.Field("sprLevel", &LevelBar::sprLevel);
}

}  // namespace stackrunner
