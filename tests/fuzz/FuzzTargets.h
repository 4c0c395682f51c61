#pragma once
// The bodies of the fuzz targets: each takes one input and runs it through a reader of outside
// data the way the game does, checking what must hold for any input. A crash, a sanitizer
// report or a broken property (which aborts) is a finding.
//
// Shared by the libFuzzer programs (tests/fuzz/*_fuzz.cpp, built with clang by scripts/fuzz)
// and by the regression test in the normal test binary
// (tests/reliability/FuzzRegression_test.cpp), which replays every saved finding under
// tests/fixtures/reliability/fuzz/<target>/ through the same body.
//
// Targets:
//   int_array   the text of an integer-array save (ArrayPrefs over Base64)
//   template    a template or scene file (JSON text) through Resources' loader
//   track_form  a level in the track form (the level tools' reader, tools/LevelSource)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentJson.h"
#include "engine/content/Resources.h"
#include "engine/content/TemplateLoader.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameComponents.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/Base64.h"

namespace fuzz_targets {

/// What a broken property does: null aborts (the fuzzer's finding); the regression test
/// records a test failure instead.
inline void (*onBroken)(const char* what) = nullptr;

/// Reports a property of the reader that does not hold.
inline void Require(bool ok, const char* what) {
  if (ok) return;
  if (onBroken != nullptr) return onBroken(what);
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Counts log lines (and keeps them off stderr) while it lives.
class QuietLog {
 public:
  QuietLog() : id_(engine::Log::AddSink([this](const engine::LogEntry&) { ++lines; })) {}
  ~QuietLog() { engine::Log::RemoveSink(id_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
  int lines = 0;

 private:
  int id_;
};

/// The saved text of an integer array. Any text: reading never fails loudly, a good block
/// reads back to the same text, a bad one is logged and reads as empty, and the store keeps
/// the text as it was.
inline int IntArray(const uint8_t* data, size_t size) {
  const std::string text(Text(data, size));
  engine::PrefStore store(std::make_unique<engine::MemoryPrefsBackend>());
  engine::PrefStore* previous = engine::PrefStore::Current();
  engine::PrefStore::SetCurrent(&store);
  store.SetString("SkinOwn", text);
  QuietLog log;
  const std::vector<int32_t> values = stackrunner::ArrayPrefs::GetIntArray("SkinOwn");
  const std::optional<std::vector<uint8_t>> block = stackrunner::Base64::Decode(text);
  if (block) {
    // Strict base64 has exactly one text per block.
    Require(stackrunner::Base64::Encode(*block) == text, "base64 decode then encode changes text");
  }
  if (!values.empty()) {
    Require(log.lines == 0, "a good array logged a problem");
    const std::vector<uint8_t> again = stackrunner::ArrayPrefs::EncodeBlock(values);
    Require(stackrunner::Base64::Encode(again) == text, "an array does not read back to its text");
  } else if (!(block && block->size() == 1 && (*block)[0] == 1)) {
    Require(log.lines == 1, "a damaged array is not logged exactly once");
  }
  Require(store.GetString("SkinOwn") == text, "reading an array changed the stored text");
  engine::PrefStore::SetCurrent(previous);
  return 0;
}

/// What TemplateFile needs: an engine (which registers the engine's component types), the
/// game's types and the shipped content folder (for layers, tags and nested templates). The
/// fuzzer keeps one for the whole process; the regression test makes one around its replay.
class GameTypes {
 public:
  GameTypes() {
    engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
    QuietLog quiet;
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
  }

 private:
  engine::Engine engine_;
};

/// A template or scene file: any text parses or is refused with a logged problem, never a
/// crash. A document with an "objects" list is read as a scene, anything else as a template.
/// Needs a live GameTypes.
inline int TemplateFile(const uint8_t* data, size_t size) {
  QuietLog log;
  nlohmann::json document;
  std::string error;
  if (!engine::ParseJsonText(Text(data, size), document, error)) return 0;
  const bool scene = document.is_object() && document.contains("objects");
  std::shared_ptr<const engine::Template> parsed =
      engine::Resources::Loader().Parse(document, "Resources/Fuzz.json", scene);
  (void)parsed;
  return 0;
}

}  // namespace fuzz_targets
