// Content written to break the game: nesting far deeper than any real file and paths that
// climb out of the content folder. Every reader refuses them with a message naming the file,
// and nothing outside the folder is read.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/content/Tags.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateLoader.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/WebStoragePrefsBackend.h"
#include "game/replay/ReplayFile.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;

// A throwaway tree in the system's temp folder, deleted with the object. The content root sits one
// level below `root_`, so a test can plant files beside it that only a climbing path would reach.
// Hand it on by reference: a copy would share `root_`, and its destructor would delete the tree
// under the first.
class ContentFolder {
 public:
  ContentFolder() {
    std::string pattern = fs::temp_directory_path() / "stackrunner-hostile-XXXXXX";
    // mkdtemp creates the folder and writes its final name over the X's in the buffer, so
    // `pattern` must be a mutable string and is stored only after the call.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
    fs::create_directories(root_ / "content" / "Resources" / "Maps");
    fs::create_directories(root_ / "content" / "Scenes");
  }
  ~ContentFolder() {
    std::error_code ec;
    // The error_code overload reports a failed deletion through `ec`; a filesystem_error leaving a
    // destructor would end the whole test program.
    fs::remove_all(root_, ec);
  }
  // The folder the game reads; its parent holds files the game must never reach.
  fs::path Content() const { return root_ / "content"; }
  fs::path Outside() const { return root_; }
  std::string Write(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes exactly as given. The stream is a temporary, so it is flushed
    // and closed at the end of this statement, before a reader opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file.string();
  }

 private:
  fs::path root_;
};

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  // Reserving first avoids regrowing the string: the 24-character opener of the children chain
  // comes to 2.4 MB at kDeep repeats.
  out.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Deep enough to overflow any recursive walk many times over.
constexpr int kDeep = 100000;

// The three shapes that crashed readers: a chain of children, a list as a field value, and
// objects inside objects.
const std::map<std::string, std::string>& DeepTexts() {
  // Openers and closers balance in all three texts, so they are well-formed JSON and depth is what
  // is left to refuse. A link of the children chain opens an object and a list, giving about
  // 200,000 levels; the other two shapes give about 100,000. Built once and shared by the readers.
  static const std::map<std::string, std::string> texts = {
      {"children chain", Repeat(R"({"name":"a","children":[)", kDeep) + "{}" + Repeat("]}", kDeep)},
      {"list as a value", R"({"name":"a","components":[{"type":"Transform","position":)" +
                              Repeat("[", kDeep) + Repeat("]", kDeep) + "}]}"},
      {"objects in objects", "{" + Repeat(R"("a":{)", kDeep) + Repeat("}", kDeep) + "}"},
  };
  return texts;
}

// Each reader of JSON, given the text as the file it reads, returns what it logged or said.
struct Reader {
  const char* name;
  const char* file;  // where the text is written, under the content folder
  // Must return text holding both the file's name and the refusal, since the test searches it for
  // the two. `path` is the written file; a reader that loads by name uses `folder` instead.
  std::function<std::string(const ContentFolder&, const std::string& path)> read;
};

std::string Logged(const LogCapture& log) {
  std::string all;
  for (const auto& entry : log.Entries()) all += entry.message + "\n";
  return all;
}

// Runs seven readers over three shapes, 21 cases, each in a fresh folder. Surviving is part of the
// check, as a reader that overflowed the stack would take the test program down with it.
TEST(HostileContent, EveryJsonReaderRefusesDeepNestingNamingTheFile) {
  engine::Engine engine;
  const Reader readers[] = {
      {"template", "Resources/Deep.json",
       [](const ContentFolder& folder, const std::string&) {
         LogCapture log;
         // Templates are found by name under the content root, so the root has to move to this
         // folder before "Deep" can mean Resources/Deep.json. The test puts the old root back
         // after its loops.
         engine::Resources::SetContentRoot(folder.Content().string());
         EXPECT_EQ(engine::Resources::Loader().LoadTemplate("Deep"), nullptr);
         return Logged(log);
       }},
      {"settings", "settings.json",
       [](const ContentFolder&, const std::string& path) {
         LogCapture log;
         EXPECT_FALSE(engine::Settings::LoadFile(path));
         return Logged(log);
       }},
      {"materials", "materials.json",
       [](const ContentFolder&, const std::string& path) {
         LogCapture log;
         EXPECT_EQ(engine::MaterialLibrary().LoadFile(path), 0);
         return Logged(log);
       }},
      {"tags", "tags.json",
       [](const ContentFolder&, const std::string& path) {
         std::vector<engine::ContentProblem> problems;
         engine::Tags::FromFile(path, "tags.json", engine::CollectProblems(problems));
         // With no problem reported this returns an empty string, which fails both searches below
         // instead of indexing an empty vector.
         return problems.empty() ? "" : problems[0].file + " " + problems[0].message;
       }},
      {"layers", "layers.json",
       [](const ContentFolder&, const std::string& path) {
         std::vector<engine::ContentProblem> problems;
         engine::Layers::FromFile(path, "layers.json", engine::CollectProblems(problems));
         return problems.empty() ? "" : problems[0].file + " " + problems[0].message;
       }},
      {"web store", "stackrunner.prefs",
       [](const ContentFolder&, const std::string& path) {
         std::ifstream in(path, std::ios::binary);
         const std::string text(std::istreambuf_iterator<char>(in), {});
         std::map<std::string, engine::PrefValue> values;
         std::vector<std::string> skipped;
         std::string error;
         EXPECT_FALSE(engine::WebStoragePrefsBackend::Decode(text, values, skipped, error));
         // Decode is given text and no path, so the name is put in front here; the part that comes
         // from the decoder is the depth message.
         return "stackrunner.prefs " + error;
       }},
      {"replay", "deep.replay",
       [](const ContentFolder&, const std::string& path) {
         std::ifstream in(path, std::ios::binary);
         const std::string text(std::istreambuf_iterator<char>(in), {});
         std::string error;
         EXPECT_FALSE(stackrunner::ReadReplay(text, error).has_value());
         return "deep.replay " + error;
       }},
  };
  const std::string savedRoot = engine::Resources::ContentRoot();
  for (const Reader& reader : readers) {
    for (const auto& [shape, text] : DeepTexts()) {
      SCOPED_TRACE(std::string(reader.name) + ", " + shape);
      ContentFolder folder;
      const std::string path = folder.Write(folder.Content() / reader.file, text);
      const std::string said = reader.read(folder, path);
      // Only the last path component is looked for, "Deep.json" for "Resources/Deep.json", so a
      // reader may print whatever folder it likes before it.
      EXPECT_NE(said.find(fs::path(reader.file).filename().string()), std::string::npos) << said;
      EXPECT_NE(said.find("nested deeper than 256 levels"), std::string::npos) << said;
    }
  }
  engine::Resources::SetContentRoot(savedRoot);
}

TEST(HostileContent, PathsThatLeaveTheContentFolderAreRefusedAndNothingOutsideIsRead) {
  engine::Engine engine;
  ContentFolder folder;
  // Files just outside the content folder that a climbing path would reach.
  folder.Write(folder.Outside() / "Secret.json", R"({"name": "Secret"})");
  // From Scenes/, "../../Secret/Scene" climbs past content/ to exactly this file. It exists and is
  // valid JSON, so a refusal cannot be mistaken for a missing file.
  folder.Write(folder.Outside() / "Secret" / "Scene.json", R"({"objects": [{"name": "Secret"}]})");
  folder.Write(folder.Content() / "Resources" / "Maps" / "Climb.json",
               R"({"name": "Map", "children": [{"template": "../../Secret"}]})");
  const std::string savedRoot = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(folder.Content().string());
  const struct {
    const char* name;
    std::function<bool()> load;  // true when something was read
    const char* message;
  } cases[] = {
      {"a piece reference climbing out",
       [] {
         auto map = engine::Resources::Loader().LoadTemplate("Maps/Climb");
         // The map itself must load and keep its child, with no source behind it. A null map or an
         // empty child list counts as failure too, so the case cannot pass by loading nothing.
         return map == nullptr || map->Root().children.empty() ||
                map->Root().children[0].source != nullptr;
       },
       "template \"../../Secret\" could not be read (the path leaves the content folder)"},
      {"a scene climbing out",
       [] { return engine::Resources::Loader().LoadScene("../../Secret/Scene") != nullptr; },
       "Content: [Scenes/../../Secret/Scene.json] the path leaves the content folder"},
      {"a scene by absolute path",
       [&folder] {
         // The absolute name is expected to be appended below Scenes/, where no such file exists.
         // Joining with fs::path's `/` would behave differently: an absolute right-hand side
         // replaces the left.
         return engine::Resources::Loader().LoadScene(
                    (folder.Outside() / "Secret/Scene").string()) != nullptr;
       },
       "Scene.json] no such file"},  // it is read under Scenes/, like any scene name
      {"a sound climbing out",
       [] { return engine::AudioClipLibrary::Shared().Get("../Secret.wav") != nullptr; },
       "Audio: [../Secret.wav] leaves the content folder, using no clip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a message logged by one cannot satisfy the next.
    LogCapture log;
    EXPECT_FALSE(c.load());
    EXPECT_NE(Logged(log).find(c.message), std::string::npos) << Logged(log);
  }
  // The root is shared by the whole process. The loop uses EXPECT, not ASSERT, so a failed case
  // still reaches this line.
  engine::Resources::SetContentRoot(savedRoot);
}

// The parser's message for a file holding a raw byte quotes the byte; the message reaches the
// trace `run` writes, which must still be JSON, and `run` ends with its own exit codes.
TEST(HostileContent, RunWritesItsTraceWhenTheLogQuotesBytesThatAreNotUtf8) {
  ContentFolder folder;
  // The bytes FF and FE cannot occur in UTF-8. The space after \xfe also ends the escape; a hex
  // digit there would be read as part of it.
  folder.Write(folder.Content() / "Scenes" / "Loading.json",
               "{\"objects\": [{\"name\": \"Bad\xff\xfe name\"}]}");
  const std::string script = folder.Write(
      folder.Outside() / "script.json",
      R"({"content": ")" + folder.Content().string() + R"(", "steps": [{"frames": 2}]})");
  const std::string trace = (folder.Outside() / "trace.json").string();
  const std::string command = std::string(STACKRUNNER_CLI_PATH) + " run '" + script + "' --out '" +
                              trace + "' > /dev/null 2>&1";
  // A separate process, so a crash in `run` comes back as a status and the checks below can still
  // report it.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  // The shell may turn a signal into an ordinary exit code, such as 134 for an abort (128 + 6).
  // That passes the check above and is caught here.
  EXPECT_LE(WEXITSTATUS(status), 1);
  std::ifstream in(trace, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  nlohmann::json parsed;
  std::string error;
  ASSERT_TRUE(engine::ParseJsonText(text, parsed, error)) << error;
  EXPECT_NE(text.find("Loading.json"), std::string::npos);
  EXPECT_NE(text.find("\xef\xbf\xbd"), std::string::npos) << "the raw bytes, replaced";
}

}  // namespace
}  // namespace reliability
