/*
 * Checks how integer arrays are kept as text in the preferences: a tag byte, then four
 * little-endian bytes per value, all encoded as Base64. Tests store arrays through ArrayPrefs and
 * look at the raw text, the decoded block and the saved copy, or plant damaged text and read it
 * back. Reading never fails outright: a damaged value gives an empty array and one logged error.
 * The log capture lets each test also check that good paths stay silent.
 */
#include "game/core/ArrayPrefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Base64.h"
#include "game/core/FirstPlayData.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

class ArrayPrefsTest : public ::testing::Test {
 protected:
  // Returns the raw bytes under a key. The check is EXPECT because an ASSERT cannot be used in a
  // function that returns a value, so undecodable text fails the test and yields an empty block.
  std::vector<uint8_t> StoredBlock(const std::string& key) {
    auto block = Base64::Decode(Prefs::GetString(key));
    EXPECT_TRUE(block.has_value()) << Prefs::GetString(key);
    return block.value_or(std::vector<uint8_t>{});
  }

  game_test::TestSaves saves;
  LogCapture log;
};

TEST_F(ArrayPrefsTest, StoresTheTaggedLittleEndianBlockAsBase64AndSaves) {
  ASSERT_TRUE(ArrayPrefs::SetIntArray("SkinOwn", {1, 1, 0}));
  EXPECT_EQ(Prefs::GetString("SkinOwn"), "AQEAAAABAAAAAAAAAA==");
  // Three values take 1 + 3 x 4 = 13 bytes. That is one byte over a multiple of three, hence the
  // two padding signs in the text.
  EXPECT_EQ(StoredBlock("SkinOwn"),
            (std::vector<uint8_t>{0x01, 0x01, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ArrayPrefs::GetIntArray("SkinOwn"), (std::vector<int32_t>{1, 1, 0}));
  ASSERT_TRUE(saves.Disk().contains("SkinOwn"));  // saved, not only set
  EXPECT_EQ(std::get<std::string>(saves.Disk().at("SkinOwn")), "AQEAAAABAAAAAAAAAA==");

  ASSERT_TRUE(ArrayPrefs::SetIntArray("Neg", {-2}));
  // Negative values are stored in two's complement, low byte first: -2 is FFFFFFFE.
  EXPECT_EQ(StoredBlock("Neg"), (std::vector<uint8_t>{0x01, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ArrayPrefsTest, ArraysComeBackAsStoredAfterTheNextLaunch) {
  // Covers no values, both ends of the int32 range and an array long enough to need many Base64
  // groups.
  const std::vector<std::vector<int32_t>> arrays = {
      {}, {-2}, {INT32_MIN, INT32_MAX, 0, -1}, {1, 1, 0}, std::vector<int32_t>(40, 7)};
  for (size_t i = 0; i < arrays.size(); ++i)
    ASSERT_TRUE(ArrayPrefs::SetIntArray("a" + std::to_string(i), arrays[i]));
  // Reads after this come from what was saved, not from values still held in memory.
  saves.Reopen();
  for (size_t i = 0; i < arrays.size(); ++i)
    EXPECT_EQ(ArrayPrefs::GetIntArray("a" + std::to_string(i)), arrays[i]) << i;
  EXPECT_EQ(StoredBlock("a0"), (std::vector<uint8_t>{0x01}));  // empty: the tag alone
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ArrayPrefsTest, FirstLaunchSkinListIsSixtyCharacters) {
  ArrayPrefs::SetIntArray("SkinOwn", FirstPlayData::FirstLaunchSkinOwn());
  const std::string text = Prefs::GetString("SkinOwn");
  EXPECT_EQ(text.size(), 60u);
  EXPECT_EQ(text, "AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  // 45 bytes are the tag and eleven values (1 + 11 x 4). 45 divides by three, so the text is 45 /
  // 3 x 4 = 60 characters without padding.
  EXPECT_EQ(StoredBlock("SkinOwn").size(), 45u);
}

// A block must be 1 + 4n bytes long and start with tag 1. Six bytes break the length rule, while
// the "tag 0" row has a valid five-byte block and so gets the other message.
TEST_F(ArrayPrefsTest, DamagedValuesLogTheirErrorAndReadAsEmpty) {
  struct Case {
    const char* label;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"6-byte block", "AQIDBAUG", "Corrupt preference file for SkinOwn"},
      {"empty text (empty block)", "", "Corrupt preference file for SkinOwn"},
      {"not base64", "not base64!", "Corrupt preference file for SkinOwn"},
      {"base64 cut short", "AQEAAAAB", "Corrupt preference file for SkinOwn"},
      {"unpadded", "AAEAAAA", "Corrupt preference file for SkinOwn"},
      {"tag 0", "AAEAAAA=", "SkinOwn is not a Int32 array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Entries of the previous row would upset the exact count of one below.
    log.Clear();
    Prefs::SetString("SkinOwn", c.text);
    EXPECT_TRUE(ArrayPrefs::GetIntArray("SkinOwn").empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, c.error);
    EXPECT_EQ(Prefs::GetString("SkinOwn"), c.text);  // the store is left as it was
  }
}

TEST_F(ArrayPrefsTest, AbsentKeyReadsAsEmptyWithoutAMessage) {
  EXPECT_TRUE(ArrayPrefs::GetIntArray("SkinOwn").empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ArrayPrefsTest, StoreErrorsAreReportedThroughTheResult) {
  saves.Backend().SetFailCommits(true);
  EXPECT_FALSE(ArrayPrefs::SetIntArray("SkinOwn", {1}));
  // Switched off again so that the second failure comes from the refused set alone. The first case
  // covers a value that was set but could not be saved.
  saves.Backend().SetFailCommits(false);
  saves.Backend().SetRefuseSets(true);
  EXPECT_FALSE(ArrayPrefs::SetIntArray("Other", {1}));
}

}  // namespace
}  // namespace stackrunner
