/*
 * Checks how the owned-skin list is read from and written to the saves. Reading pads a missing,
 * short or damaged list with zeros to eleven entries, and keeps a longer one as it is. Owning a
 * skin sets its entry and stores the whole list at once.
 */
#include "game/ui/panels/SkinOwnership.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/KeySave.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

TEST(SkinOwnership, ReadsMissingEntriesAsNotOwnedAndWritesTheWholeList) {
  struct Case {
    const char* name;
    std::vector<int32_t> stored;
    int own;
    std::vector<int32_t> read, written;
  };
  const std::vector<int32_t> none(11, 0);
  const std::vector<Case> cases = {
      {"absent", {}, 0, none, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"short", {1, 1}, 10, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"full",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       3,
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"longer",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       11,
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_test::TestSaves saves;
    // An empty list is not written, so the "absent" case runs with nothing stored under the key.
    if (!c.stored.empty()) ArrayPrefs::SetIntArray(KeySave::SkinOwn, c.stored);
    EXPECT_EQ(SkinOwnership::Read(), c.read);
    // Index 11 lies past the end of an eleven-entry list and holds 0 in the longer one; both must
    // count as not owned.
    EXPECT_FALSE(SkinOwnership::IsOwned(c.read, 11));
    SkinOwnership::Own(c.own);
    saves.Reopen();  // saved at once
    EXPECT_EQ(ArrayPrefs::GetIntArray(KeySave::SkinOwn), c.written);
    EXPECT_TRUE(SkinOwnership::IsOwned(SkinOwnership::Read(), c.own));
  }
}

TEST(SkinOwnership, DamagedArrayReadsAsNothingOwnedAndNegativeSkinsAreRefused) {
  game_test::TestSaves saves;
  engine::LogCapture log;
  engine::Prefs::SetString(KeySave::SkinOwn, "not base64!");
  EXPECT_EQ(SkinOwnership::Read(), std::vector<int32_t>(11, 0));
  SkinOwnership::Own(-1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "skin -1 does not exist"), 1);
  // A refused skin must not touch the save, so even the unreadable text stays as it was.
  EXPECT_EQ(engine::Prefs::GetString(KeySave::SkinOwn), "not base64!");
  EXPECT_FALSE(SkinOwnership::IsOwned({1}, -1));
}

}  // namespace
}  // namespace stackrunner
