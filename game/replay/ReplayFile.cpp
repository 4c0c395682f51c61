/*
 * Converts a recorded session to JSON text and back, and computes a fingerprint of a content
 * folder. WriteReplay packs the hash list into a byte stream and stores it, like the tape, as
 * Base64 inside the JSON object. ReadReplay undoes this and stops at the first problem it finds,
 * returning nothing and putting the reason in `error`. The encoder and decoder of the hash stream
 * must change together, along with the format version, or existing files would be misread.
 */
#include "game/replay/ReplayFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Base64.h"
#include "engine/platform/JsonText.h"

namespace stackrunner {
namespace {

using Json = nlohmann::json;

// The hashes' stream: per hash the frame's distance from the previous one (varint), then the
// four parts, four bytes each.
void PutVarint(std::string& out, uint64_t v) {
  // Seven bits go into each byte, lowest first, and a set top bit means that more follow: 300
  // becomes AC 02.
  while (v >= 0x80) {
    out += static_cast<char>(v | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

void PutWord(std::string& out, uint32_t v) {
  // Shifting fixes the order at lowest byte first, whatever the machine's own byte order.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string EncodeHashes(const std::vector<std::pair<long, GameStateHash>>& hashes) {
  std::string out;
  long previous = 0;
  for (const auto& [frame, h] : hashes) {
    // Frames must start above 0 and rise strictly, since DecodeHashes refuses a step of 0. Frames
    // 300 and 600 are both stored as step 300.
    PutVarint(out, static_cast<uint64_t>(frame - previous));
    previous = frame;
    for (uint32_t part : {h.bodies, h.stack, h.saves, h.screen}) PutWord(out, part);
  }
  return out;
}

// Appends to `out` and returns false on a cut-off or malformed record; entries decoded before it
// stay in `out`. Empty input is valid and adds none.
bool DecodeHashes(const std::string& bytes, std::vector<std::pair<long, GameStateHash>>& out) {
  size_t at = 0;
  long frame = 0;
  const auto byte = [&](uint8_t& b) {
    if (at >= bytes.size()) return false;
    b = static_cast<uint8_t>(bytes[at++]);
    return true;
  };
  while (at < bytes.size()) {
    uint64_t step = 0;
    uint8_t b = 0x80;
    for (int shift = 0; (b & 0x80) != 0; shift += 7) {
      // Shifts 0 to 35 allow six bytes, or 42 bits; a longer run is refused before the shift could
      // reach the 64-bit width.
      if (shift > 35 || !byte(b)) return false;
      step |= static_cast<uint64_t>(b & 0x7f) << shift;
    }
    if (step == 0) return false;  // frames only go forward
    frame += static_cast<long>(step);
    uint32_t parts[4] = {};
    for (uint32_t& part : parts)
      for (int i = 0; i < 4; ++i) {
        if (!byte(b)) return false;
        part |= static_cast<uint32_t>(b) << (8 * i);
      }
    out.emplace_back(frame, GameStateHash{parts[0], parts[1], parts[2], parts[3]});
  }
  return true;
}

}  // namespace

std::string WriteReplay(const ReplayFile& replay) {
  const std::string tape(replay.tape.begin(), replay.tape.end());
  Json j = {{"replay", ReplayFile::kVersion},
            {"content", replay.content},
            {"launch", replay.launch},
            {"frames", replay.frames},
            {"tape", engine::Base64(tape)},
            {"hashInterval", kReplayHashInterval},
            {"hashes", engine::Base64(EncodeHashes(replay.hashes))}};
  return engine::DumpJson(j, 1) + "\n";
}

std::optional<ReplayFile> ReadReplay(std::string_view text, std::string& error) {
  Json j;
  std::string why;
  if (!engine::ParseJsonText(text, j, why) || !j.is_object()) {
    error = "not a replay: expected a JSON object" + (why.empty() ? "" : " (" + why + ")");
    return std::nullopt;
  }
  if (!j.contains("replay") || !j["replay"].is_number_integer()) {
    error = "not a replay: no \"replay\" format version";
    return std::nullopt;
  }
  // Checked before the other fields, so a file of another format is reported as such and not as
  // one with a bad field.
  if (j["replay"].get<int>() != ReplayFile::kVersion) {
    error = "replay format " + engine::DumpJson(j["replay"]) +
            " is not the one this build reads (" + std::to_string(ReplayFile::kVersion) + ")";
    return std::nullopt;
  }
  ReplayFile replay;
  const auto field = [&](const char* key, Json::value_t type, const char* expected) {
    // Types must match exactly, except that a count may also be held as a signed integer if it is
    // not negative.
    const bool ok = j.contains(key) && (j[key].type() == type ||
                                        (type == Json::value_t::number_unsigned &&
                                         j[key].is_number_integer() && j[key].get<long>() >= 0));
    if (!ok) error = std::string("/") + key + ": expected " + expected;
    return ok;
  };
  if (!field("content", Json::value_t::string, "the content version (text)") ||
      !field("launch", Json::value_t::object, "the launch (an object)") ||
      !field("frames", Json::value_t::number_unsigned, "the frame count (a whole number)") ||
      !field("tape", Json::value_t::string, "the tape (base64)") ||
      !field("hashes", Json::value_t::string, "the hashes (base64)"))
    return std::nullopt;
  replay.content = j["content"].get<std::string>();
  replay.launch = j["launch"];
  replay.frames = j["frames"].get<long>();
  std::string bytes;
  if (!engine::FromBase64(j["tape"].get<std::string>(), bytes)) {
    error = "/tape: expected base64";
    return std::nullopt;
  }
  replay.tape.assign(bytes.begin(), bytes.end());
  if (!engine::FromBase64(j["hashes"].get<std::string>(), bytes) ||
      !DecodeHashes(bytes, replay.hashes)) {
    error = "/hashes: expected base64 of the hash stream";
    return std::nullopt;
  }
  return replay;
}

std::string ContentVersion(const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  if (ec || files.empty()) return "";
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  const auto mix = [&hash](const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
      hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
  };
  for (const fs::path& file : files) {
    // Relative paths with forward slashes keep the result independent of where `root` lies.
    const std::string relative = file.lexically_relative(root).generic_string();
    // The extra byte is the string's terminating zero, which parts name from contents: file "a"
    // holding "bc" differs from "ab" holding "c".
    mix(relative.data(), relative.size() + 1);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mix(bytes.data(), bytes.size());
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

}  // namespace stackrunner
