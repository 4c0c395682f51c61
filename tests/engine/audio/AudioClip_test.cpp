/*
 * Checks when a clip's samples come into being. A counter inside the recipe shows that asking for
 * name, rate or length leaves it unrun, and that the first read or Prepare runs it a single time.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(AudioClip, MadeOnFirstUseKnowsItsLengthAndMakesItsSamplesOnce) {
  int made = 0;
  // Two channels of 3 frames need six samples, and 3 frames at 100 per second last 0.03 seconds.
  const AudioClip clip("Sounds/Later", 2, 100, 3, [&made] {
    ++made;
    return std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0.5f, -0.6f};
  });
  EXPECT_EQ(clip.Name(), "Sounds/Later");
  EXPECT_EQ(clip.Channels(), 2);
  EXPECT_EQ(clip.SampleRate(), 100);
  EXPECT_EQ(clip.Frames(), 3);
  EXPECT_FLOAT_EQ(clip.Length(), 0.03f);
  EXPECT_FALSE(clip.Made());
  EXPECT_EQ(made, 0) << "knowing the length makes no sample";

  // Samples are interleaved, so frame 1, channel 1 is element 1 * 2 + 1 = 3. The peak below is 0.6
  // because the sign of -0.6 is dropped.
  EXPECT_FLOAT_EQ(clip.Sample(1, 1), -0.4f) << "the first read makes the samples";
  EXPECT_TRUE(clip.Made());
  EXPECT_FLOAT_EQ(clip.Peak(), 0.6f);
  EXPECT_EQ(clip.Samples().size(), 6u);
  clip.Prepare();
  EXPECT_EQ(made, 1) << "made once, however often it is read";
}

TEST(AudioClip, PrepareMakesTheSamplesAheadOfTheFirstRead) {
  int made = 0;
  const AudioClip later("later", 1, 10, 2, [&made] {
    ++made;
    return std::vector<float>{0.25f, 0.5f};
  });
  later.Prepare();
  EXPECT_TRUE(later.Made());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(later.Samples(), (std::vector<float>{0.25f, 0.5f}));

  const AudioClip now("now", 1, 10, std::vector<float>{0.5f});
  EXPECT_TRUE(now.Made()) << "a clip made with its samples needs no recipe";
  now.Prepare();
  EXPECT_FLOAT_EQ(now.Sample(0, 1), 0.5f) << "a mono clip gives its one channel";
}

}  // namespace
}  // namespace engine
