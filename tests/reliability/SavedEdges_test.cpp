// Saved whole numbers at the edges of their range (a store edited by hand, or damaged): the
// game reads each inside the range it gives the key, logs a value outside it once, and its
// sums stop at the top instead of wrapping (coins never turn negative).

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GemManager.h"
#include "game/core/GoldManager.h"
#include "game/core/KeySave.h"
#include "tests/game/core/TestSaves.h"

namespace reliability {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using stackrunner::KeySave;

class SavedEdges : public ::testing::Test {
 protected:
  void SetUp() override { KeySave::RegisterRanges(); }
  game_test::TestSaves saves_;
};

TEST_F(SavedEdges, SumsAtTheTopOfTheRangeStopThereAndNeverWrap) {
  const struct {
    const char* name;
    const std::string& key;
    int stored;
    std::function<void()> add;
    int expected;
  } cases[] = {
      {"a coin on the most coins", KeySave::Gold, INT_MAX,
       [] { stackrunner::GoldManager::AddGold(1); }, INT_MAX},
      {"a win's reward on the most coins", KeySave::Gold, INT_MAX - 5,
       [] { Prefs::AddInt(KeySave::Gold, 1000); }, INT_MAX},
      {"a gem on the most gems", KeySave::Gem, INT_MAX, [] { stackrunner::GemManager::AddGem(1); },
       INT_MAX},
      {"the next level on the highest level", KeySave::CurrentLevelUI, 1000000,
       [] { Prefs::AddInt(KeySave::CurrentLevelUI, 1); }, 1000000},
      {"an ordinary coin", KeySave::Gold, 1729, [] { stackrunner::GoldManager::AddGold(1); }, 1730},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::SetInt(c.key, c.stored);
    stackrunner::GemManager::Load();
    c.add();
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt(c.key), c.expected);
    saves_.Reopen();
    EXPECT_EQ(Prefs::GetInt(c.key), c.expected) << "as saved";
  }
}

TEST_F(SavedEdges, AValueOutsideItsRangeReadsAsTheNearestEndLoggedOnce) {
  const struct {
    const std::string& key;
    int stored;
    int read;
  } cases[] = {
      {KeySave::CurrentLevelUI, INT_MAX, 1000000}, {KeySave::Gold, -5, 0},
      {KeySave::StartCubeNumber, 2000000000, 100}, {KeySave::CurPercentLoadSkin, 250, 100},
      {KeySave::CurrentLevel, INT_MIN, -1000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Written past the game's own clamp, as a hand-edited or damaged store holds it.
    saves_.Store().SetInt(c.key, c.stored);
    saves_.Store().Save();
    saves_.Reopen();
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt(c.key), c.read);
    EXPECT_EQ(Prefs::GetInt(c.key), c.read);
    const std::string line = "prefs: [" + c.key + "] " + std::to_string(c.stored) + " is outside ";
    EXPECT_EQ(log.Count(LogLevel::Warning, line), 1);
  }
}

}  // namespace
}  // namespace reliability
