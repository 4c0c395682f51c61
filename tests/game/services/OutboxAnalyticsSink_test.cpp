/*
 * Checks the sink that writes analytics events to a file, one JSON object per line. The tests send
 * events into a temporary folder and read the file back, covering appending across sink objects,
 * the exact line format, an outbox that cannot be opened and the default location.
 */
#include "game/services/OutboxAnalyticsSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/UserDataDir.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

namespace stackrunner {
namespace {

// Returns the lines without their line ends. A file that cannot be opened gives an empty list, so
// a missing outbox shows up as a wrong line count.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(OutboxAnalyticsSink, AppendsOneJsonLinePerEventCreatingTheFolder) {
  prefs_test::TestFolder folder;
  const std::filesystem::path file = folder.path() / "user" / "outbox.jsonl";
  {
    // The inner scope ends this sink before another opens the same file, as when the game is
    // closed and started again.
    OutboxAnalyticsSink sink(file);
    sink.Send({"primary", "level_fail", {{"level_fail_ingame", 4.0}}, std::nullopt});
    // The raw line break has to be escaped in the JSON. Written as it is, it would split the
    // record and give four lines instead of three.
    sink.Send({"social",
               "UserFeedBack",
               {{"Content", std::string("line\nbreak \"quoted\"")}},
               std::nullopt});
  }
  OutboxAnalyticsSink later(file);  // the next launch appends
  later.Send({"social", "PlayLevel3", {}, 1.0});

  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  // Whole-text comparison also fixes the key order and shows that valueToSum is left out when the
  // event has none.
  EXPECT_EQ(lines[0],
            R"({"service":"primary","event":"level_fail","params":{"level_fail_ingame":4.0}})");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["Content"], "line\nbreak \"quoted\"");
  EXPECT_EQ(lines[2], R"({"service":"social","event":"PlayLevel3","params":{},"valueToSum":1.0})");
}

// Opening a folder for appending fails. Both sends return normally, and the second adds no further
// error.
TEST(OutboxAnalyticsSink, UnwritableOutboxIsLoggedOnceAndDropsEvents) {
  prefs_test::TestFolder folder;
  engine::LogCapture log;
  OutboxAnalyticsSink sink(folder.path());  // a folder, not a file
  sink.Send({"primary", "a", {}, std::nullopt});
  sink.Send({"primary", "b", {}, std::nullopt});
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot append to the outbox"), 1);
}

TEST(OutboxAnalyticsSink, DefaultOutboxLivesInTheUserDataFolder) {
  EXPECT_EQ(OutboxAnalyticsSink().Path(),
            engine::DefaultUserDataDir() / OutboxAnalyticsSink::kFileName);
}

}  // namespace
}  // namespace stackrunner
