// The programs that draw: the desktop player and the screenshot command, run as child
// processes. The player without a display says so and names the headless commands; under
// a virtual X display (xvfb-run) it opens its window, plays and draws; the screenshot
// command writes the PNG and reports its figures.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include <stb/stb_image.h>

#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

using Result = testing_support::CommandResult;

/// Runs a shell command line; stdout and stderr together.
Result RunWithErrors(const std::string& command) {
  return testing_support::RunCommand(command + " 2>&1");
}

fs::path TempDir(const std::string& name) {
  fs::path dir =
      fs::temp_directory_path() / ("stackrunner-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Distinct colours in a PNG (capped), or -1 when it cannot be read.
int DistinctColours(const fs::path& png, int& w, int& h) {
  int channels = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
  if (pixels == nullptr) return -1;
  int distinct = 0;
  unsigned seen[64] = {};
  for (int i = 0; i < w * h && distinct < 64; i += 97) {
    const unsigned c = pixels[i * 4] << 16 | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2];
    bool known = false;
    for (int k = 0; k < distinct; ++k) known = known || seen[k] == c;
    if (!known) seen[distinct++] = c;
  }
  stbi_image_free(pixels);
  return distinct;
}

// In a sanitizer build, the words that start the player with Mesa's software GL driver
// loaded from the start, so that it stays mapped to the end of the process. Mesa loads the
// driver with dlopen and unloads it when the display closes; the blocks its globals still
// pointed to then look leaked to the leak checker (about 260 of them, with call stacks in a
// library no longer there, so no suppression can name them). Kept loaded, they are
// reachable and the check stays on for everything, the player's own code included. Empty
// in a plain build, or when the driver is not where Debian puts it.
std::string KeepGlDriverLoaded() {
#if defined(STACKRUNNER_SANITIZED)
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"}) {
    if (!fs::exists(driver)) continue;
    // The sanitizer's runtime must otherwise be the first library; here it need not be.
    return "env LD_PRELOAD=" + std::string(driver) +
           " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
  }
#endif
  return "";
}

TEST(DesktopPlayer, WithoutADisplayItSaysSoInOneLineAndNamesTheHeadlessCommands) {
  const Result r =
      RunWithErrors("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(STACKRUNNER_PLAYER_PATH));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("stackrunner-cli"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("screenshot"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(DesktopPlayer, UnderAVirtualDisplayItPlaysAndDrawsFrames) {
  if (RunWithErrors("command -v xvfb-run").exitCode != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = TempDir("player");
  const fs::path png = dir / "last.png";
  const Result r = RunWithErrors(
      "MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0 xvfb-run -a " +
      KeepGlDriverLoaded() + std::string(STACKRUNNER_PLAYER_PATH) +
      " --size 270x480 --frames 90 --capture " + png.string() + " --data " +
      (dir / "data").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int w = 0, h = 0;
  EXPECT_GT(DistinctColours(png, w, h), 1) << "the window showed one flat colour";
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 480);
  // The saves went to the folder it was given.
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
  fs::remove_all(dir);
}

// A session recorded headless with the players' sponsor video (the revival's video closed
// early with the overlay's close button) plays in the window whole: every state hash equal
// and the video ended as the tape says, through the window's own overlay and frame loop. With
// one hash changed, the window says where on the terminal.
TEST(DesktopPlayer, PlaysAHeadlessSessionWithItsSponsorVideoWhole) {
  if (RunWithErrors("command -v xvfb-run").exitCode != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = TempDir("player-replay");
  {
    std::FILE* script = std::fopen((dir / "session.json").c_str(), "w");
    ASSERT_NE(script, nullptr);
    std::fputs(R"({
      "saves": {"FirstPlay": 1, "CurrentLevel": 2, "CurrentLevelUI": 2, "MaxCubeBonus": 3,
                "MaxBallNum": 1, "IsTutAddCube": 1},
      "rewardedVideo": "overlay", "seed": 11,
      "steps": [
        {"until": "UpdateInfoMap", "maxFrames": 600}, {"frames": 10},
        {"axis": 0.001}, {"frames": 1}, {"axis": 0},
        {"until": "ShowRevival", "maxFrames": 3000}, {"frames": 20},
        {"press": "Canvas/PanelReturnCheckPoint/Card/BtnRevival"}, {"frames": 45},
        {"press": "SponsorOverlay/Cover/Card/Close"}, {"frames": 60}
      ]})",
               script);
    std::fclose(script);
  }
  const fs::path replay = dir / "session.replay";
  const Result recorded =
      RunWithErrors(std::string(STACKRUNNER_CLI_PATH) + " run " + (dir / "session.json").string() +
                    " --record " + replay.string() + " --out " + (dir / "trace.json").string());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  std::ifstream in(replay);
  const long frames = nlohmann::json::parse(in, nullptr, false).value("frames", 0L);
  ASSERT_GT(frames, 600);
  // Two window frames more than the tape holds: the one that finds its end is the last.
  const Result played = RunWithErrors(
      "MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0 xvfb-run -a " +
      KeepGlDriverLoaded() + std::string(STACKRUNNER_PLAYER_PATH) + " --size 270x480 --replay " +
      replay.string() + " --frames " + std::to_string(frames + 2));
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_NE(played.output.find("the same as its recording throughout"), std::string::npos)
      << played.output;
  EXPECT_EQ(played.output.find("differs"), std::string::npos) << played.output;

  // One hash changed: the window says where, on the terminal.
  std::ifstream again(replay);
  nlohmann::json changed = nlohmann::json::parse(again);
  std::string hashes = changed["hashes"];
  hashes[8] = hashes[8] == 'A' ? 'B' : 'A';  // a base64 digit of the first hash's stack part
  changed["hashes"] = hashes;
  std::ofstream(dir / "changed.replay") << changed.dump();
  const Result differed = RunWithErrors(
      "MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0 xvfb-run -a " +
      KeepGlDriverLoaded() + std::string(STACKRUNNER_PLAYER_PATH) + " --size 270x480 --replay " +
      (dir / "changed.replay").string() + " --frames 70");
  EXPECT_NE(differed.output.find("replay: frame 60 differs from the recording in stack"),
            std::string::npos)
      << differed.output;
  fs::remove_all(dir);
}

TEST(ScreenshotCommand, WritesThePictureAndReportsDrawCallsAndCpuTime) {
  const fs::path dir = TempDir("screenshot");
  {
    // A scenario script: a player some levels in, past the loading screen.
    std::FILE* f = std::fopen((dir / "home.json").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"saves": {"FirstPlay": 1, "CurrentLevel": 4, "CurrentLevelUI": 4},
                   "steps": [{"frames": 200}]})",
               f);
    std::fclose(f);
  }
  struct Case {
    std::string args;
    const char* reached;  // the scene it reports drawing
  } cases[] = {
      {"--scene Loading --frames 20", "scene 'Loading' after 20 frames"},
      {"--script " + (dir / "home.json").string(), "after 200 frames; scene 'GamePlay'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const fs::path png = dir / "shot.png";
    fs::remove(png);
    const Result r =
        RunWithErrors("MESA_SHADER_CACHE_DISABLE=true " + std::string(STACKRUNNER_CLI_PATH) +
                      " screenshot " + c.args + " --size 180x320 --out " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.reached), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("draw calls per frame:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("CPU time to build a frame:"), std::string::npos) << r.output;
    int w = 0, h = 0;
    EXPECT_GT(DistinctColours(png, w, h), 1);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
  }
  fs::remove_all(dir);
}

TEST(ScreenshotCommand, RefusesAMissingOutputOrABadSize) {
  for (const char* args : {" screenshot --scene Loading", " screenshot --out x.png --size 12by5"}) {
    const Result r = RunWithErrors(std::string(STACKRUNNER_CLI_PATH) + args);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
  }
}

}  // namespace
