// Replays the fuzz targets' inputs in the normal test binary: the hand-made seeds under
// tests/fuzz/seeds/<target>/ and every finding the fuzzers have made, saved by scripts/fuzz
// under tests/fixtures/reliability/fuzz/<target>/ (a crash, a timeout, a sanitizer report or a
// broken property, kept once fixed). Each input goes through the same body as in the fuzzer
// (tests/fuzz/FuzzTargets.h); a broken property is a test failure naming the file.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

/// The files of the target's seed and finding folders, in name order (dot files left out).
std::vector<fs::path> Inputs(const std::string& target) {
  std::vector<fs::path> files;
  for (const fs::path& dir :
       {fs::path(STACKRUNNER_FIXTURES_DIR).parent_path() / "fuzz" / "seeds" / target,
        fs::path(STACKRUNNER_FIXTURES_DIR) / "reliability" / "fuzz" / target}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
        files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Replay(const std::string& target, int (*body)(const uint8_t*, size_t)) {
  fuzz_targets::onBroken = [](const char* what) { ADD_FAILURE() << what; };
  for (const fs::path& file : Inputs(target)) {
    SCOPED_TRACE(file.string());
    const std::string bytes = Bytes(file);
    body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  fuzz_targets::onBroken = nullptr;
}

TEST(FuzzRegression, IntArrayInputsReadBackOrAreLoggedOnce) {
  ASSERT_FALSE(Inputs("int_array").empty());
  Replay("int_array", fuzz_targets::IntArray);
}

TEST(FuzzRegression, TemplateInputsLoadOrAreRefusedWithoutACrash) {
  ASSERT_FALSE(Inputs("template").empty());
  fuzz_targets::GameTypes types;
  Replay("template", fuzz_targets::TemplateFile);
}

TEST(FuzzRegression, ReaderInputsKeepTheirReadersProperties) {
  const std::pair<const char*, int (*)(const uint8_t*, size_t)> targets[] = {
      {"settings", fuzz_targets::SettingsFile},        {"materials", fuzz_targets::MaterialsFile},
      {"tags_layers", fuzz_targets::TagAndLayerFiles}, {"wav", fuzz_targets::WavBytes},
      {"web_store", fuzz_targets::WebStoreText},       {"saved_values", fuzz_targets::SavedValues}};
  for (const auto& [target, body] : targets) {
    SCOPED_TRACE(target);
    ASSERT_FALSE(Inputs(target).empty());
    Replay(target, body);
  }
}

/// Runs a shell command with its output dropped; its exit code, or 128 + the signal that ended
/// it. A sanitizer report exits with 86.
int RunCommand(const std::string& command) {
  const int status = std::system(
      ("ASAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=exitcode=86 " + command + " >/dev/null 2>&1")
          .c_str());
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// The level tools' readers live in the headless runner, not in this binary: their inputs go
// through it. A script or a level with mistakes ends with exit code 1 or 2, never a crash.
TEST(FuzzRegression, ScenarioInputsEndCleanlyInTheHeadlessRunner) {
  ASSERT_FALSE(Inputs("scenario").empty());
  for (const fs::path& file : Inputs("scenario")) {
    SCOPED_TRACE(file.string());
    const int code =
        RunCommand(std::string(STACKRUNNER_CLI_PATH) + " run " + Quoted(file) + " --out /dev/null");
    EXPECT_TRUE(code == 0 || code == 1 || code == 2) << "exit code " << code;
  }
}

TEST(FuzzRegression, TrackFormInputsEndCleanlyInTheLevelBuilder) {
  for (const fs::path& file : Inputs("track_form")) {
    SCOPED_TRACE(file.string());
    const fs::path levels =
        fs::temp_directory_path() / ("stackrunner-fuzz-levels-" + std::to_string(::getpid()));
    fs::create_directories(levels);
    fs::copy_file(file, levels / "map1.track", fs::copy_options::overwrite_existing);
    const int code = RunCommand(std::string(STACKRUNNER_CLI_PATH) +
                                " build-levels --check --levels " + Quoted(levels));
    fs::remove_all(levels);
    EXPECT_TRUE(code == 0 || code == 1 || code == 2) << "exit code " << code;
  }
}

}  // namespace
}  // namespace reliability
