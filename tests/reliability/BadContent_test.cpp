// Mistakes in the content folder never crash the game: each kind the content check finds also
// gives a clear message when the game meets it, and the game goes on where it can.
//
// Each case is a fixture, tests/fixtures/reliability/bad-content/<case>.json, that says how to
// spoil a copy of the shipped content:
//   "edits": [{"file": F, "appendChild": OBJECT}            a child added to F's root object
//             {"file": F, "object": PATH, "set": {...}}      object properties ("." the root)
//             {"file": F, "component": TYPE, "set": {...}}]  fields of the first TYPE in F
//   "remove": [F...]                                          files deleted
// and what must be said about it:
//   "check":   fragments in `stackrunner-cli validate --content COPY` (which must fail)
//   "load":    fragments logged while the game boots and shows its first map
//   "press":   a button of the screen pressed at home, after which "pressed" is logged
//   "play":    fragments logged while the bot plays three runs
// The game boots from "Loading" on the spoiled copy and the bot plays three runs to their end
// without getting stuck.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "tests/reliability/GameBot.h"
#include "tests/support/RunCommand.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr float kFrame = 0.05f;
constexpr int kRuns = 3;

/// A copy of the shipped content under the temp folder, removed at scope end.
class ContentCopy {
 public:
  ContentCopy() {
    std::string pattern = fs::temp_directory_path() / "stackrunner-content-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = fs::path(pattern) / "content";
    fs::copy(STACKRUNNER_CONTENT_DIR, root_, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    std::error_code ec;
    fs::remove_all(root_.parent_path(), ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  Json doc;
  std::string error;
  EXPECT_TRUE(engine::ParseJsonText(text, doc, error)) << file << ": " << error;
  return doc;
}

/// The first object (depth first, a scene's roots in order) with a component of `type`.
Json* FindComponent(Json& object, const std::string& type) {
  if (object.contains("components"))
    for (Json& c : object["components"])
      if (c.value("type", "") == type) return &c;
  for (const char* list : {"objects", "children"})
    if (object.contains(list))
      for (Json& child : object[list])
        if (Json* found = FindComponent(child, type)) return found;
  return nullptr;
}

/// The object at `path` ("." the root, "A/B" by names) of a template.
Json* FindObject(Json& root, const std::string& path) {
  if (path == ".") return &root;
  Json* at = &root;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    Json* next = nullptr;
    if (at->contains("children"))
      for (Json& child : (*at)["children"])
        if (child.value("name", "") == name) {
          next = &child;
          break;
        }
    if (next == nullptr) return nullptr;
    at = next;
    start = end + 1;
  }
  return at;
}

void Spoil(const fs::path& root, const Json& damage) {
  for (const Json& edit : damage.value("edits", Json::array())) {
    const fs::path file = root / edit["file"].get<std::string>();
    Json doc = ReadJson(file);
    if (edit.contains("appendChild")) {
      doc["children"].push_back(edit["appendChild"]);
    } else {
      Json* target = edit.contains("component")
                         ? FindComponent(doc, edit["component"].get<std::string>())
                         : FindObject(doc, edit["object"].get<std::string>());
      ASSERT_NE(target, nullptr) << "the fixture's edit finds nothing in " << file << ": "
                                 << edit.dump();
      for (auto it = edit["set"].begin(); it != edit["set"].end(); ++it)
        (*target)[it.key()] = it.value();
    }
    std::ofstream(file, std::ios::trunc) << doc.dump(1);
  }
  for (const Json& gone : damage.value("remove", Json::array()))
    ASSERT_TRUE(fs::remove(root / gone.get<std::string>())) << gone;
}

std::string Lines(const engine::LogCapture& log) {
  std::string all;
  for (const engine::LogEntry& e : log.Entries())
    if (e.level != engine::LogLevel::Info) all += e.message + "\n";
  return all;
}

void ExpectLogged(const engine::LogCapture& log, const Json& fragments, const char* when) {
  for (const Json& f : fragments)
    EXPECT_TRUE(log.Contains(f.get<std::string>()))
        << when << ": no line says " << f << "; the lines were:\n"
        << Lines(log);
}

class BadContent : public ::testing::TestWithParam<std::string> {};

TEST_P(BadContent, TheCheckFindsItTheGameSaysWhatItMetAndPlaysOn) {
  const Json damage = ReadJson(fs::path(STACKRUNNER_FIXTURES_DIR) / "reliability" / "bad-content" /
                               (GetParam() + ".json"));
  ContentCopy content;
  Spoil(content.root(), damage);
  if (HasFatalFailure()) return;

  // The content check names it.
  const testing_support::CommandResult checked =
      testing_support::RunCommand(std::string(STACKRUNNER_CLI_PATH) + " validate --content '" +
                                  content.root().string() + "' 2>&1");
  const std::string& check = checked.output;
  EXPECT_NE(checked.exitCode, 0) << check;
  for (const Json& f : damage.value("check", Json::array()))
    EXPECT_NE(check.find(f.get<std::string>()), std::string::npos)
        << "the check does not mention " << f << ":\n"
        << check;

  // The game meets it with a message, and goes on.
  engine::LogCapture log;
  HeadlessOptions options;
  options.contentRoot = content.root().string();
  HeadlessGame game(options);
  game.Boot(kFrame);  // what a spoiled boot lacks, the bot's wait below names
  GameBot bot(game, /*seed=*/11u, kFrame);
  ASSERT_TRUE(bot.WaitForGamePlay()) << bot.Problem() << "\n" << Lines(log);
  ExpectLogged(log, damage.value("load", Json::array()), "booting");

  if (damage.contains("press")) {
    engine::GameObject* button = engine::GameObject::Find(damage["press"].get<std::string>());
    ASSERT_NE(button, nullptr) << damage["press"];
    ASSERT_TRUE(game.Press(*button, kFrame)) << damage["press"] << " has no place on the screen";
    bot.Seconds(0.5f);
    ExpectLogged(log, damage.value("pressed", Json::array()), "after the press");
    bot.openDialogs = false;  // the bot would wait for the dialog that cannot come
  }

  for (int run = 0; run < kRuns; ++run)
    ASSERT_TRUE(bot.PlayRun()) << "run " << run << ": " << bot.Problem() << "\n" << Lines(log);
  ExpectLogged(log, damage.value("play", Json::array()), "playing");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadContent,
                         ::testing::Values("missing-template", "unknown-tag", "missing-reference",
                                           "short-sound-list"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace reliability
