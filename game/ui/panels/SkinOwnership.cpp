/*
 * Keeps skin ownership as an integer array in the preferences, without a cached copy. Own reads,
 * changes and writes back the whole array; IsOwned tests an array the caller already holds, so one
 * taken before an Own call is out of date.
 */
#include "game/ui/panels/SkinOwnership.h"

#include "engine/platform/Log.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

std::vector<int32_t> SkinOwnership::Read() {
  std::vector<int32_t> owned = ArrayPrefs::GetIntArray(KeySave::SkinOwn);
  if (owned.size() < static_cast<size_t>(kSkinCount)) owned.resize(kSkinCount, 0);
  return owned;
}

void SkinOwnership::Own(int skinNum) {
  if (skinNum < 0) {
    engine::Log::Error("SkinOwnership: [SkinOwn] skin " + std::to_string(skinNum) +
                       " does not exist, leaving the array as it is");
    return;
  }
  std::vector<int32_t> owned = Read();
  // Skin 12 on an 11-entry array grows it to 13, with entry 11 filled in as not owned.
  if (static_cast<size_t>(skinNum) >= owned.size()) owned.resize(skinNum + 1, 0);
  owned[skinNum] = 1;
  if (!ArrayPrefs::SetIntArray(KeySave::SkinOwn, owned))
    engine::Log::Error("SkinOwnership: [SkinOwn] the store refused the array, skin " +
                       std::to_string(skinNum) + " stays not owned after a restart");
}

bool SkinOwnership::IsOwned(const std::vector<int32_t>& owned, int skinNum) {
  return skinNum >= 0 && static_cast<size_t>(skinNum) < owned.size() && owned[skinNum] == 1;
}

}  // namespace stackrunner
