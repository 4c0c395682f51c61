#pragma once
// Writes small WAV files for the audio tests, with the chunk layouts real tools produce.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wav_test {

enum class Encoding { Pcm16, Float32, ExtensiblePcm16 };

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// The bytes of a WAV file with `samples` (interleaved); an odd-sized "LIST" chunk sits before
// the data, as many editors write one, to exercise chunk skipping and padding.
inline std::vector<uint8_t> Bytes(Encoding encoding, int channels, int sampleRate,
                                  const std::vector<float>& samples) {
  const bool isFloat = encoding == Encoding::Float32;
  const bool extensible = encoding == Encoding::ExtensiblePcm16;
  const uint16_t bits = isFloat ? 32 : 16;
  const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  std::vector<uint8_t> fmt;
  Put16(fmt, extensible ? 0xFFFE : (isFloat ? 3 : 1));
  Put16(fmt, static_cast<uint16_t>(channels));
  Put32(fmt, static_cast<uint32_t>(sampleRate));
  Put32(fmt, static_cast<uint32_t>(sampleRate * block));
  Put16(fmt, block);
  Put16(fmt, bits);
  if (extensible) {
    Put16(fmt, 22);    // extension size
    Put16(fmt, bits);  // valid bits
    Put32(fmt, channels == 2 ? 3u : 4u);
    Put16(fmt, 1);  // sub-format: PCM, then the rest of the GUID
    const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
  }
  std::vector<uint8_t> data;
  for (float s : samples) {
    if (isFloat) {
      uint32_t u;
      std::memcpy(&u, &s, 4);
      Put32(data, u);
    } else {
      Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.f))));
    }
  }
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  PutTag(body, "fmt ");
  Put32(body, static_cast<uint32_t>(fmt.size()));
  body.insert(body.end(), fmt.begin(), fmt.end());
  PutTag(body, "LIST");
  Put32(body, 3);
  body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
  PutTag(body, "data");
  Put32(body, static_cast<uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  std::vector<uint8_t> file;
  PutTag(file, "RIFF");
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A per-process temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("stackrunner_audio_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace wav_test
