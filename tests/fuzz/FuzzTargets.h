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
//   settings    settings.json (engine::Settings)
//   materials   materials.json (MaterialLibrary::LoadFile)
//   tags_layers tags.json and layers.json (Tags::FromFile, Layers::FromFile)
//   wav         WAV bytes (DecodeWav)
//   web_store   the web store's JSON text (WebStoragePrefsBackend::Decode and Encode)
//   saved_values the saved values as the game reads them (KeySave ranges, FirstPlayData)

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/audio/Wav.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentJson.h"
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/content/Tags.h"
#include "engine/content/TemplateLoader.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/WebStoragePrefsBackend.h"
#include "game/GameComponents.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/Base64.h"
#include "game/core/FirstPlayData.h"
#include "game/core/KeySave.h"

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

/// The input written to a file of this process's own, for the readers that take a path.
inline std::string InputFile(const uint8_t* data, size_t size, const char* name) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("stackrunner-fuzz-" + std::to_string(getpid()) + "-" + name);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file.string();
}

/// settings.json: any bytes load or are refused with an error, and a refused file leaves the
/// values in effect before it; the typed getters read whatever loaded.
inline int SettingsFile(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "settings.json");
  QuietLog log;
  engine::Settings::Clear();
  engine::Settings::Set("fuzz.probe", 7);
  const bool loaded = engine::Settings::LoadFile(path);
  std::remove(path.c_str());
  if (!loaded) {
    Require(log.lines > 0, "a refused settings file logged nothing");
    Require(engine::Settings::GetInt("fuzz.probe") == 7, "a refused settings file changed values");
  }
  for (const char* key : {"adsAppKey", "storePackageId", "network", "deviceOverride",
                          "deviceOverride.systemMemoryMB", "a", "a.b"}) {
    (void)engine::Settings::GetString(key);
    (void)engine::Settings::GetInt(key);
    (void)engine::Settings::GetFloat(key);
    (void)engine::Settings::GetBool(key);
  }
  engine::Settings::Clear();
  return 0;
}

/// materials.json: any bytes add materials or nothing; the built-ins always remain.
inline int MaterialsFile(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "materials.json");
  QuietLog log;
  engine::MaterialLibrary library;
  const int added = library.LoadFile(path);
  std::remove(path.c_str());
  Require(added >= 0 && static_cast<size_t>(added) <= library.Names().size(),
          "more materials added than the library holds");
  for (const char* name : {engine::MaterialLibrary::kDefault, engine::MaterialLibrary::kUnlit,
                           engine::MaterialLibrary::kParticle, engine::MaterialLibrary::kTrail})
    Require(library.Contains(name), "a built-in material is gone");
  return 0;
}

/// tags.json and layers.json (both lists of names): any bytes give a list, the built-in one
/// when the file is bad; "Untagged" is always a tag and a table has at most kMaxLayers layers.
inline int TagAndLayerFiles(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "names.json");
  int problems = 0;
  const engine::ProblemSink count = [&](const engine::ContentProblem&) { ++problems; };
  const engine::Tags tags = engine::Tags::FromFile(path, "tags.json", count);
  const engine::Layers layers = engine::Layers::FromFile(path, "layers.json", count);
  std::remove(path.c_str());
  Require(tags.Contains("Untagged"), "Untagged is not a tag");
  Require(layers.Names().size() <= static_cast<size_t>(engine::Layers::kMaxLayers),
          "more layers than a table holds");
  for (int i = -1; i <= engine::Layers::kMaxLayers; ++i) {
    const std::string& name = layers.NameOf(i);
    Require(name.empty() || layers.IndexOf(name) >= 0, "a layer's name does not find a layer");
  }
  return 0;
}

/// WAV bytes: a clip whose samples are exactly frames x channels, or no clip and one error.
inline int WavBytes(const uint8_t* data, size_t size) {
  QuietLog log;
  const std::shared_ptr<engine::AudioClip> clip = engine::DecodeWav({data, size}, "Fuzz.wav");
  if (clip == nullptr) {
    Require(log.lines == 1, "a refused WAV is not logged exactly once");
    return 0;
  }
  Require(clip->Channels() == 1 || clip->Channels() == 2, "a clip with 1 or 2 channels");
  Require(clip->SampleRate() > 0 && clip->Frames() >= 0, "a clip with a usable rate and length");
  Require(clip->Samples().size() ==
              static_cast<size_t>(clip->Frames()) * static_cast<size_t>(clip->Channels()),
          "a clip's samples are not frames x channels");
  Require(static_cast<size_t>(clip->Frames()) * static_cast<size_t>(clip->Channels()) * 2 <= size,
          "a clip with more samples than the bytes hold");
  return 0;
}

/// The web store's text: a text that decodes writes back to a text that decodes to the same
/// values, bit for bit, with nothing skipped.
inline int WebStoreText(const uint8_t* data, size_t size) {
  const std::string text(Text(data, size));
  std::map<std::string, engine::PrefValue> values;
  std::vector<std::string> skipped;
  std::string error;
  if (!engine::WebStoragePrefsBackend::Decode(text, values, skipped, error)) {
    Require(!error.empty(), "a refused store says nothing");
    return 0;
  }
  std::map<std::string, engine::PrefValue> again;
  std::vector<std::string> skippedAgain;
  const std::string written = engine::WebStoragePrefsBackend::Encode(values);
  Require(engine::WebStoragePrefsBackend::Decode(written, again, skippedAgain, error),
          "the store's own text does not decode");
  Require(skippedAgain.empty(), "the store's own text has entries it cannot read");
  Require(again.size() == values.size(), "a value was lost writing the store");
  for (const auto& [key, value] : values) {
    const auto it = again.find(key);
    Require(it != again.end() && engine::SamePrefValue(it->second, value),
            "a value does not read back with its bits");
  }
  return 0;
}

/// The saved values as the game reads them. The input is a list of entries, each a key byte
/// (one of the game's keys, or another), a type byte and the value (4 bytes for a number; a
/// length byte and the bytes for a text), written to the store as a damaged or edited store
/// would hold them. The game's launch repairs (FirstPlayData::Apply) then run, and every key
/// is read the way the game reads it: a whole number comes back inside its range, the launch
/// leaves the first-launch mark set, and the skin list reads (empty when damaged).
inline int SavedValues(const uint8_t* data, size_t size) {
  static const std::vector<std::string> keys = {stackrunner::KeySave::FirstPlay,
                                                stackrunner::KeySave::Gold,
                                                stackrunner::KeySave::Gem,
                                                stackrunner::KeySave::CubeBonus,
                                                stackrunner::KeySave::MaxCubeBonus,
                                                stackrunner::KeySave::CurrentLevel,
                                                stackrunner::KeySave::StartCubeNumber,
                                                stackrunner::KeySave::MusicVolume,
                                                stackrunner::KeySave::SoundVolume,
                                                stackrunner::KeySave::IsTutAddCube,
                                                stackrunner::KeySave::IsTutShootBall,
                                                stackrunner::KeySave::CurrentLevelUI,
                                                stackrunner::KeySave::BallNum,
                                                stackrunner::KeySave::MaxBallNum,
                                                stackrunner::KeySave::CurrentSkin,
                                                stackrunner::KeySave::SkinOwn,
                                                stackrunner::KeySave::CurPercentLoadSkin};
  auto disk = std::make_shared<engine::MemoryPrefsBackend::Disk>();
  for (size_t at = 0; at + 2 <= size;) {
    const std::string key =
        data[at] < keys.size() ? keys[data[at]] : "Other" + std::to_string(data[at]);
    const uint8_t type = data[at + 1] % 3;
    at += 2;
    if (type == 2) {
      const size_t length = at < size ? std::min<size_t>(data[at], size - at - 1) : 0;
      (*disk)[key] = std::string(Text(data + std::min(at + 1, size), length));
      at += 1 + length;
      continue;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 4 && at < size; ++i) bits |= static_cast<uint32_t>(data[at++]) << (8 * i);
    if (type == 0)
      (*disk)[key] = static_cast<int32_t>(bits);
    else
      (*disk)[key] = std::bit_cast<float>(bits);
  }
  engine::PrefStore store(std::make_unique<engine::MemoryPrefsBackend>(disk));
  engine::PrefStore* previous = engine::PrefStore::Current();
  engine::PrefStore::SetCurrent(&store);
  QuietLog log;
  stackrunner::KeySave::RegisterRanges();
  stackrunner::FirstPlayData::Apply();
  Require(engine::Prefs::GetInt(stackrunner::KeySave::FirstPlay) == 1,
          "the launch does not leave the first-launch mark");
  for (const auto& [key, range] : std::vector<std::pair<std::string, std::pair<int, int>>>{
           {stackrunner::KeySave::Gold, {0, INT32_MAX}},
           {stackrunner::KeySave::StartCubeNumber, {0, 100}},
           {stackrunner::KeySave::CurrentSkin, {0, 1000}},
           {stackrunner::KeySave::CurPercentLoadSkin, {0, 100}},
           {stackrunner::KeySave::CurrentLevelUI, {-1000000, 1000000}}}) {
    const int value = engine::Prefs::GetInt(key);
    Require(value >= range.first && value <= range.second,
            "a saved number reads outside its range");
    const int more = engine::Prefs::AddInt(key, INT32_MAX);
    Require(more >= value && more <= range.second, "a sum wrapped or left its range");
  }
  (void)stackrunner::ArrayPrefs::GetIntArray(stackrunner::KeySave::SkinOwn);
  (void)engine::Prefs::GetFloat(stackrunner::KeySave::MusicVolume);
  engine::PrefStore::SetCurrent(previous);
  return 0;
}

}  // namespace fuzz_targets
