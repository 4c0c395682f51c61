/*
 * Checks how Settings loads JSON files, answers typed lookups and reports mistakes. Tests write
 * small files into a temporary directory, load them and read values by key, with a dot reaching
 * into nested objects. Log lines are part of the contract: a getter that meets the wrong type
 * warns and returns the default, while a file that fails to load logs one error and leaves the
 * stored values as they were. The store is static, so the fixture clears it before and after each
 * test.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Clear();
    // Unique per process: ctest runs each test in its own process, possibly in parallel.
    dir_ = std::filesystem::temp_directory_path() /
           ("stackrunner_settings_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    Settings::Clear();
    std::filesystem::remove_all(dir_);
  }
  // Creates or overwrites a file in the test's directory and returns its full path. The temporary
  // stream is closed at the end of its statement, so the text is on disk before a load reads it.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path dir_;
};

TEST_F(SettingsTest, ShippedFileLoadsWithItsValues) {
  ASSERT_TRUE(Settings::Load()) << Settings::DefaultPath();
  // Only the form of the key is checked, eight hex digits, so this test accepts another valid key
  // in the shipped file.
  const std::string key = Settings::GetString("adsAppKey");
  EXPECT_EQ(key.size(), 8u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
  EXPECT_EQ(Settings::GetString("storePackageId"), "com.studio.stackrunner");
  EXPECT_FALSE(Settings::Has("network"));         // null: the device decides
  EXPECT_FALSE(Settings::Has("deviceOverride"));  // null
}

TEST_F(SettingsTest, TypedGettersReturnValuesOrDefaults) {
  const std::string path = Write("ok.json", R"({
    "name": "runner", "count": 3, "scale": 1.5, "on": true, "none": null,
    "deviceOverride": {"processorFrequencyMHz": 1500, "graphicsMemoryMB": 512,
                       "systemMemoryMB": 2048}})");
  ASSERT_TRUE(Settings::LoadFile(path));
  // Starts after the load, so the entries come from the getters alone.
  LogCapture log;
  EXPECT_EQ(Settings::GetString("name", "x"), "runner");
  EXPECT_EQ(Settings::GetInt("count", -1), 3);
  EXPECT_FLOAT_EQ(Settings::GetFloat("scale"), 1.5f);
  // A whole number can be read as a float without a warning; the reverse, 1.5 read as an int
  // further down, is refused rather than cut to 1.
  EXPECT_FLOAT_EQ(Settings::GetFloat("count"), 3.0f);
  EXPECT_TRUE(Settings::GetBool("on"));
  EXPECT_EQ(Settings::GetInt("deviceOverride.graphicsMemoryMB"), 512);
  EXPECT_TRUE(Settings::Has("deviceOverride"));
  // Missing and null keys give the default quietly.
  EXPECT_EQ(Settings::GetInt("missing", 7), 7);
  EXPECT_EQ(Settings::GetString("none", "fallback"), "fallback");
  EXPECT_FALSE(Settings::Has("none"));
  EXPECT_TRUE(log.Entries().empty());
  // A value of another type gives the default and says so.
  EXPECT_EQ(Settings::GetInt("name", 9), 9);
  EXPECT_EQ(Settings::GetInt("scale", 9), 9);
  // The value alone would not tell a converted 3 from the default; the three warnings counted next
  // do.
  EXPECT_TRUE(Settings::GetBool("count", true));
  EXPECT_EQ(log.Count(LogLevel::Warning, "ok.json"), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'name' is a string, expected a whole number"), 1);
}

TEST_F(SettingsTest, SetOverridesInMemory) {
  Settings::Set("adsAppKey", "0badf00d");
  Settings::Set("count", 4);
  Settings::Set("scale", 0.25f);
  Settings::Set("network", false);
  EXPECT_EQ(Settings::GetString("adsAppKey"), "0badf00d");
  EXPECT_EQ(Settings::GetInt("count"), 4);
  EXPECT_FLOAT_EQ(Settings::GetFloat("scale"), 0.25f);
  // The default is the opposite of the stored value, so false can only come from the store.
  EXPECT_FALSE(Settings::GetBool("network", true));
  Settings::Remove("count");
  // A removed key behaves like one that was never set.
  EXPECT_EQ(Settings::GetInt("count", -1), -1);
}

// One file text that must be refused, with fragments to look for in its error line.
struct BadFileCase {
  const char* text;
  const char* pointer;   // what the error line must name
  const char* expected;  // and what it must say was expected
};

TEST_F(SettingsTest, BadFileFailsNamingFilePointerAndExpectationAndKeepsValues) {
  // Places are given as JSON Pointers, where a slash inside a key is written ~1: key "a/b" under
  // "extra" becomes /extra/a~1b. A device override needs all three figures, so a missing one fails
  // with the same message as a 0. The root's pointer is empty and is shown as "" with a note.
  const BadFileCase cases[] = {
      {R"({"adsAppKey": "85460dc"})", "at /adsAppKey:", "expected 8 hex characters"},
      {R"({"adsAppKey": "85460dcz"})", "at /adsAppKey:", "expected 8 hex characters"},
      {R"({"adsAppKey": 85460})", "at /adsAppKey:", "expected 8 hex characters"},
      {R"({"storePackageId": ""})", "at /storePackageId:", "expected a non-empty string"},
      {R"({"network": "yes"})", "at /network:", "expected true, false or null"},
      {R"({"deviceOverride": 3})", "at /deviceOverride:", "expected null or an object"},
      {R"({"deviceOverride": {"processorFrequencyMHz": 1, "graphicsMemoryMB": 0,
           "systemMemoryMB": 1}})",
       "at /deviceOverride/graphicsMemoryMB:", "expected a positive whole number"},
      {R"({"deviceOverride": {"graphicsMemoryMB": 1, "systemMemoryMB": 1}})",
       "at /deviceOverride/processorFrequencyMHz:", "expected a positive whole number"},
      {R"({"extra": {"a/b": [1]}})", "at /extra/a~1b:", "expected a string, number"},
      {R"([1, 2])", "at \"\" (the root):", "expected an object of settings"},
      {R"({"adsAppKey": )", "at \"\" (the root):", "expected valid JSON"},
  };
  // A valid value stored beforehand; each failed load must neither clear nor replace it.
  Settings::Set("adsAppKey", "85460dcd");
  int index = 0;
  for (const BadFileCase& c : cases) {
    // A separate file name for each case, so the path in the error line can only be this case's.
    const std::string path = Write("bad" + std::to_string(index++) + ".json", c.text);
    LogCapture log;
    EXPECT_FALSE(Settings::LoadFile(path)) << c.text;
    // Stops the test on failure, because front() below needs an entry to exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.text;
    const std::string& line = log.Entries().front().message;
    EXPECT_NE(line.find("[" + path + "]"), std::string::npos) << line;
    EXPECT_NE(line.find(c.pointer), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    EXPECT_EQ(Settings::GetString("adsAppKey"), "85460dcd") << "kept after " << c.text;
  }
}

TEST_F(SettingsTest, MissingFileFailsNamingIt) {
  // Inside the fixture's directory but never written, so the load fails on the missing file and
  // not on its content.
  const std::string path = (dir_ / "absent.json").string();
  LogCapture log;
  EXPECT_FALSE(Settings::LoadFile(path));
  EXPECT_EQ(log.Count(LogLevel::Error, "[" + path + "] does not exist"), 1);
}

}  // namespace
}  // namespace engine
