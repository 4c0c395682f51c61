/*
 * Exercises the process-wide state behind Platform's static calls: device figures, URL opening,
 * memory reclaim, vibration, the frame rate cap and network reachability. Tests set a value or
 * install a callback, act, then read back what was recorded, so the fixture resets the state
 * around each of them. ParseDeviceInfo is tested without the fixture, on text passed in, so its
 * results do not depend on the machine. Settings come in through ApplySettings, which turns stored
 * values into the same overrides a test can set by hand.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// Platform and Settings keep static state, so a value left by one test would be seen by the next
// one in the same process.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::ResetForTests(); }
  void TearDown() override {
    // Hooks and vibrators installed by tests capture locals by reference; the reset drops them
    // before a later test could call into a dead frame.
    Platform::ResetForTests();
    Settings::Clear();
  }
};

TEST_F(PlatformTest, DeviceOverrideReplacesTheOSFiguresUntilCleared) {
  // Real figures vary by machine, so they are only checked to be positive and then kept to compare
  // with after the override is cleared.
  const DeviceInfo fromOS = Platform::Device();
  EXPECT_GT(fromOS.processorFrequencyMHz, 0);
  EXPECT_GT(fromOS.graphicsMemoryMB, 0);
  EXPECT_GT(fromOS.systemMemoryMB, 0);

  const DeviceInfo lowEnd{800, 256, 1024};
  Platform::SetDeviceOverride(lowEnd);
  EXPECT_EQ(Platform::Device(), lowEnd);
  Platform::SetDeviceOverride(std::nullopt);
  EXPECT_EQ(Platform::Device(), fromOS);
}

// One set of OS texts and the figures they must give. The inputs are in kHz, kB and bytes, while
// the expected figures are in MHz and MB.
struct DeviceTextCase {
  const char* name;
  const char* cpuinfo;
  const char* cpufreqMaxKHz;
  const char* meminfo;
  DeviceInfo expected;
  // Last and with a default, so that a case can leave it out; those cases expect the graphics
  // memory fallback.
  const char* vramTotalBytes = "";
};

TEST(DeviceInfo, ParsedFromOSTextWithFallbacks) {
  const char* cpuinfo =
      "processor\t: 0\ncpu MHz\t\t: 1800.250\nprocessor\t: 1\ncpu MHz\t\t: 2445.6\n";
  // Worked figures: 3600000 kHz is 3600 MHz and beats the cpu MHz lines; without it the fastest
  // line, 2445.6, rounds to 2446. 24680648 kB / 1024 gives 24102 MB, and 8573157376 bytes /
  // 1048576 gives 8176 MB. Each figure falls back on its own, and a reported graphics memory of 0
  // counts as not reported.
  const DeviceTextCase cases[] = {
      {"cpufreq wins",
       cpuinfo,
       "3600000\n",
       "MemTotal:       24680648 kB\n",
       {3600, kFallbackGraphicsMemoryMB, 24102}},
      {"fastest cpu MHz line",
       cpuinfo,
       "",
       "MemFree: 1 kB\nMemTotal: 2097152 kB\n",
       {2446, kFallbackGraphicsMemoryMB, 2048}},
      {"nothing readable",
       "",
       "",
       "",
       {kFallbackProcessorFrequencyMHz, kFallbackGraphicsMemoryMB, kFallbackSystemMemoryMB}},
      {"garbage",
       "cpu MHz : fast\n",
       "unknown",
       "MemTotal: lots",
       {kFallbackProcessorFrequencyMHz, kFallbackGraphicsMemoryMB, kFallbackSystemMemoryMB},
       "plenty"},
      {"graphics memory the driver reports",
       "",
       "",
       "",
       {kFallbackProcessorFrequencyMHz, 8176, kFallbackSystemMemoryMB},
       "8573157376\n"},
      {"no graphics memory reported",
       "",
       "",
       "",
       {kFallbackProcessorFrequencyMHz, kFallbackGraphicsMemoryMB, kFallbackSystemMemoryMB},
       "0\n"},
  };
  for (const DeviceTextCase& c : cases)
    EXPECT_EQ(ParseDeviceInfo(c.cpuinfo, c.cpufreqMaxKHz, c.meminfo, c.vramTotalBytes), c.expected)
        << c.name;
}

struct URLCase {
  std::string url;
  bool accepted;
};

// Every URL is recorded, refused or not, but only accepted ones reach the opener. The scheme is
// matched without regard to case, and a web URL still fails if nothing follows the scheme or if it
// holds a space.
TEST_F(PlatformTest, OpenURLRecordsEveryURLAndPassesOnlyWebURLsToTheOpener) {
  const URLCase cases[] = {
      {"https://play.example.com/store?id=com.studio.stackrunner", true},
      {"HTTP://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"", false},
  };
  std::vector<std::string> opened;
  Platform::SetURLOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // Off after a reset; without this line the opener would not be called and `opened` would stay
  // empty.
  Platform::SetSystemOpenerEnabled(true);

  std::vector<std::string> all, accepted;
  for (const URLCase& c : cases) {
    // A new capture for each URL, so the count below is 0 or 1 for this URL alone.
    LogCapture log;
    EXPECT_EQ(Platform::OpenURL(c.url), c.accepted) << c.url;
    EXPECT_EQ(log.Count(LogLevel::Warning, "refusing to open"), c.accepted ? 0 : 1) << c.url;
    all.push_back(c.url);
    if (c.accepted) accepted.push_back(c.url);
  }
  EXPECT_EQ(Platform::OpenedURLs(), all);
  EXPECT_EQ(opened, accepted);

  Platform::ClearOpenedURLs();
  EXPECT_TRUE(Platform::OpenedURLs().empty());
}

// The result tells whether the URL was accepted, not whether something opened it: it is true here
// although the opener never ran.
TEST_F(PlatformTest, OpenURLOnlyRecordsWhileTheSystemOpenerIsDisabled) {
  int openerCalls = 0;
  Platform::SetURLOpener([&openerCalls](const std::string&) { return ++openerCalls > 0; });
  EXPECT_FALSE(Platform::SystemOpenerEnabled());
  EXPECT_TRUE(Platform::OpenURL("https://example.com"));
  EXPECT_EQ(openerCalls, 0);
  EXPECT_EQ(Platform::OpenedURLs(), std::vector<std::string>{"https://example.com"});
}

// Three calls are counted but the hook sees two, since the first came before it was installed.
TEST_F(PlatformTest, ReclaimMemoryCountsCallsAndRunsTheHook) {
  Platform::ReclaimMemory();  // no hook yet: counted only
  int hookCalls = 0;
  Platform::SetReclaimMemoryHook([&hookCalls] { ++hookCalls; });
  Platform::ReclaimMemory();
  Platform::ReclaimMemory();
  EXPECT_EQ(Platform::ReclaimMemoryCount(), 3);
  EXPECT_EQ(hookCalls, 2);
}

// Moves each value away from its default first, so that a reset which forgot one would show.
TEST_F(PlatformTest, ResetForTestsRestoresEveryDefault) {
  Platform::SetDeviceOverride(DeviceInfo{1, 1, 1});
  Platform::SetNetworkReachable(false);
  Platform::SetDeviceOnline(false);
  Platform::OpenURL("https://example.com");
  Platform::SetSystemOpenerEnabled(true);
  Platform::Quit();
  Platform::SetQualityLevel(3);
  Platform::SetTargetFrameRate(30);
  Platform::SetNeverSleep(true);
  int hookCalls = 0;
  Platform::SetReclaimMemoryHook([&hookCalls] { ++hookCalls; });
  Platform::ReclaimMemory();
  EXPECT_TRUE(Platform::QuitRequested());
  EXPECT_EQ(Platform::TargetFrameRate(), 30);

  Platform::ResetForTests();
  // The real figures are not known here, so it is enough that the override no longer answers.
  EXPECT_NE(Platform::Device(), (DeviceInfo{1, 1, 1}));
  // True only if the reset undid both calls above: a leftover override or a leftover offline state
  // would each give false.
  EXPECT_TRUE(Platform::IsNetworkReachable());
  EXPECT_TRUE(Platform::OpenedURLs().empty());
  EXPECT_FALSE(Platform::SystemOpenerEnabled());
  EXPECT_FALSE(Platform::QuitRequested());
  EXPECT_EQ(Platform::QualityLevel(), 0);
  EXPECT_EQ(Platform::TargetFrameRate(), -1);
  EXPECT_FALSE(Platform::NeverSleep());
  EXPECT_EQ(Platform::ReclaimMemoryCount(), 0);
  // The hook ran once before the reset; a count still at 1 after this call shows it was removed.
  Platform::ReclaimMemory();
  EXPECT_EQ(hookCalls, 1);
}

TEST_F(PlatformTest, VibrateIsCountedAndHandedToTheInstalledVibratorOnly) {
  Platform::Vibrate({30});  // no vibrator: counted, nothing else
  EXPECT_EQ(Platform::VibrationCount(), 1);
  std::vector<std::vector<int>> felt;
  Platform::SetVibrator([&felt](const std::vector<int>& p) { felt.push_back(p); });
  Platform::Vibrate({40, 60, 40});
  EXPECT_EQ(felt, (std::vector<std::vector<int>>{{40, 60, 40}}));
  EXPECT_EQ(Platform::LastVibration(), (std::vector<int>{40, 60, 40}));
  EXPECT_EQ(Platform::VibrationCount(), 2);
  Platform::ResetForTests();
  // Counting starts again from zero, so this call makes the count 1, not 3.
  Platform::Vibrate({10});
  EXPECT_EQ(felt.size(), 1u);  // the reset removed the vibrator
  EXPECT_EQ(Platform::VibrationCount(), 1);
}

// Each pair is the rate set and the rate read back; 0 and anything below it read back as -1, the
// same value as the default.
TEST_F(PlatformTest, TargetFrameRateOfZeroOrLessMeansNoCap) {
  const int cases[][2] = {{60, 60}, {0, -1}, {-5, -1}, {-1, -1}};
  for (const auto& c : cases) {
    Platform::SetTargetFrameRate(c[0]);
    EXPECT_EQ(Platform::TargetFrameRate(), c[1]) << c[0];
  }
}

TEST_F(PlatformTest, ApplySettingsReadsNetworkAndDeviceOverride) {
  Settings::Clear();
  Settings::Set("network", false);
  Settings::Set("deviceOverride.processorFrequencyMHz", 1200);
  Settings::Set("deviceOverride.graphicsMemoryMB", 512);
  Settings::Set("deviceOverride.systemMemoryMB", 2048);
  Platform::ApplySettings();
  EXPECT_FALSE(Platform::IsNetworkReachable());
  EXPECT_EQ(Platform::Device(), (DeviceInfo{1200, 512, 2048}));

  // Loading must also drop the values set in memory above, or ApplySettings would apply them
  // again.
  ASSERT_TRUE(Settings::Load());  // the shipped file: the device decides, no override
  // Offline gives false with or without the old override; only going online below proves that
  // ApplySettings cleared it.
  Platform::SetDeviceOnline(false);
  Platform::ApplySettings();
  EXPECT_FALSE(Platform::IsNetworkReachable());
  Platform::SetDeviceOnline(true);
  EXPECT_TRUE(Platform::IsNetworkReachable());
  EXPECT_NE(Platform::Device(), (DeviceInfo{1200, 512, 2048}));
}

TEST_F(PlatformTest, ReachabilityIsTheOverrideWhenSetElseTheDevicesOnlineState) {
  struct Case {
    std::optional<bool> override;
    bool deviceOnline;
    bool reachable;
  };
  // The two cases with an override pair it with the opposite device state, so the result shows
  // which of them decided.
  for (const Case& c : {Case{std::nullopt, true, true}, Case{std::nullopt, false, false},
                        Case{true, false, true}, Case{false, true, false}}) {
    Platform::ResetForTests();
    EXPECT_TRUE(Platform::IsNetworkReachable());  // a device that says nothing is online
    if (c.override) Platform::SetNetworkReachable(*c.override);
    Platform::SetDeviceOnline(c.deviceOnline);
    EXPECT_EQ(Platform::IsNetworkReachable(), c.reachable)
        << (c.override ? (*c.override ? "on" : "off") : "none") << " " << c.deviceOnline;
    // Clearing the override must leave the device's own state alone, so reachability falls back to
    // what was set before.
    Platform::ClearNetworkOverride();
    EXPECT_EQ(Platform::IsNetworkReachable(), c.deviceOnline);
    EXPECT_EQ(Platform::DeviceOnline(), c.deviceOnline);
  }
}

}  // namespace
}  // namespace engine
