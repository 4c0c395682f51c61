/*
 * Plays the vibration pattern of each game moment into a recording vibrator, and checks that the
 * on/off setting gates playback and survives a reopened store.
 */
#include "game/audio/Vibration.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using Moment = Vibration::Moment;

// Platform state is static, and the test's vibrator holds a reference to a local vector, so it is
// reset on both sides of the test.
class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Platform::ResetForTests(); }
  void TearDown() override { engine::Platform::ResetForTests(); }
  game_test::TestSaves saves;
};

TEST_F(VibrationTest, EachMomentHasItsOwnShortPatternPlayedOnlyWhileTheSettingIsOn) {
  std::vector<std::vector<int>> felt;
  engine::Platform::SetVibrator([&felt](const std::vector<int>& p) { felt.push_back(p); });
  const Moment moments[] = {Moment::CubeLost, Moment::WallHit, Moment::Win, Moment::Lose};
  // Equal patterns collapse in a set, so two moments sharing one would leave fewer than four
  // entries.
  std::set<std::vector<int>> distinct;
  EXPECT_TRUE(Vibration::IsOn());  // nothing saved: on
  for (Moment m : moments) {
    const std::vector<int>& pattern = Vibration::Pattern(m);
    distinct.insert(pattern);
    EXPECT_LE(std::accumulate(pattern.begin(), pattern.end(), 0), 800);  // short
    Vibration::Play(m);
    EXPECT_EQ(felt.back(), pattern);
  }
  EXPECT_EQ(distinct.size(), std::size(moments));

  Vibration::SetOn(false);
  saves.Reopen();  // saved and flushed at once
  // The default of -1 separates a saved 0 from a missing key, which is what an unflushed write
  // would leave after Reopen.
  EXPECT_EQ(engine::Prefs::GetInt(KeySave::Vibration, -1), 0);
  felt.clear();
  for (Moment m : moments) Vibration::Play(m);
  EXPECT_TRUE(felt.empty());
  Vibration::SetOn(true);
  saves.Reopen();
  EXPECT_EQ(engine::Prefs::GetInt(KeySave::Vibration, -1), 1);
  Vibration::Play(Moment::Win);
  EXPECT_EQ(felt, (std::vector<std::vector<int>>{Vibration::Pattern(Moment::Win)}));
}

}  // namespace
}  // namespace stackrunner
