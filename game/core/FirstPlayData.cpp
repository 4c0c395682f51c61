/*
 * Seeds the preference store on a first launch, refills two keys when missing, and saves once at
 * the end.
 */
#include "game/core/FirstPlayData.h"

#include "engine/prefs/Prefs.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

std::vector<int32_t> FirstPlayData::FirstLaunchSkinOwn() {
  std::vector<int32_t> owned(kFirstLaunchSkinCount, 0);
  owned[0] = 1;
  return owned;
}

void FirstPlayData::Apply() {
  using engine::Prefs;
  // The flag is set together with the defaults, so later launches skip this block and keep changed
  // volumes and level progress.
  if (Prefs::GetInt(KeySave::FirstPlay, 0) == 0) {
    Prefs::SetFloat(KeySave::SoundVolume, 1.0f);
    Prefs::SetFloat(KeySave::MusicVolume, 1.0f);
    Prefs::SetInt(KeySave::FirstPlay, 1);
    Prefs::SetInt(KeySave::MaxCubeBonus, 3);
    Prefs::SetInt(KeySave::MaxBallNum, 1);
    Prefs::SetInt(KeySave::CurrentLevel, 1);
    Prefs::SetInt(KeySave::CurrentLevelUI, 1);
  }
  // Repairs on every launch: a lost skin list or ball count comes back.
  if (!Prefs::HasKey(KeySave::SkinOwn))
    ArrayPrefs::SetIntArray(KeySave::SkinOwn, FirstLaunchSkinOwn());
  // Tests presence, not value, so a stored 0 stays 0.
  if (!Prefs::HasKey(KeySave::MaxBallNum)) Prefs::SetInt(KeySave::MaxBallNum, 1);
  Prefs::Save();
}

}  // namespace stackrunner
