/*
 * Turns WAV bytes into a clip of float samples. Both entry points end in Decode, which walks the
 * chunks once, noting the format and where the samples lie, and converts only after the walk, so
 * the two chunks may come in either order. Each rejection goes through Fail, which logs the reason
 * and returns null.
 */
#include "engine/audio/Wav.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Reads little-endian byte by byte, so neither the host's byte order nor the pointer's alignment
// matters: bytes 44 AC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or more
  // would reach the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Is(const uint8_t* p, const char* fourCc) {
  return std::memcmp(p, fourCc, 4) == 0;
}

std::shared_ptr<AudioClip> Fail(const std::string& source, const std::string& what) {
  Log::Error("Audio: [" + source + "] " + what + ", using no clip");
  return nullptr;
}

struct Format {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, const std::string& source,
                                  const std::string& clipName) {
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  if (size < 12 || !Is(data, "RIFF") || !Is(data + 8, "WAVE"))
    return Fail(source, "is not a WAV file (no RIFF/WAVE header)");

  std::optional<Format> format;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  size_t at = 12;
  // A chunk needs its whole 8-byte header; fewer than 8 bytes left over end the walk without an
  // error.
  while (at + 8 <= size) {
    const uint8_t* chunk = data + at;
    const size_t chunkSize = U32(chunk + 4);
    const size_t body = at + 8;
    // The subtraction cannot wrap, since the loop condition keeps body within size, whereas body +
    // chunkSize could overflow a 32-bit size_t.
    if (chunkSize > size - body) {
      return Fail(source, "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                              "\" runs past the end of the file (truncated?)");
    }
    if (Is(chunk, "fmt ")) {
      if (chunkSize < 16) return Fail(source, "fmt chunk is too short");
      Format f;
      f.code = U16(data + body);
      f.channels = U16(data + body + 2);
      f.sampleRate = U32(data + body + 4);
      f.blockAlign = U16(data + body + 12);
      f.bits = U16(data + body + 14);
      if (f.code == kFormatExtensible) {
        // The real format code opens the sub-format GUID at offset 24 of the chunk.
        if (chunkSize < 40) return Fail(source, "extensible fmt chunk is too short");
        f.code = U16(data + body + 24);
      }
      format = f;
    } else if (Is(chunk, "data")) {
      samples = data + body;
      sampleBytes = chunkSize;
    }
    // A 5-byte chunk whose body starts at 20 puts the next header at 26, not 25.
    at = body + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  if (!format) return Fail(source, "has no fmt chunk");
  // An empty data chunk still sets the pointer, so it passes here and yields a clip with no
  // frames.
  if (samples == nullptr) return Fail(source, "has no data chunk");

  const Format& f = *format;
  const bool pcm16 = f.code == kFormatPcm && f.bits == 16;
  const bool float32 = f.code == kFormatFloat && f.bits == 32;
  if (!pcm16 && !float32) {
    return Fail(source, "16-bit PCM or 32-bit float samples expected, found format " +
                            std::to_string(f.code) + " with " + std::to_string(f.bits) + " bits");
  }
  if (f.channels != 1 && f.channels != 2)
    return Fail(source, "1 or 2 channels expected, found " + std::to_string(f.channels));
  if (f.sampleRate == 0 || f.sampleRate > 384000)
    return Fail(source, "sample rate " + std::to_string(f.sampleRate) + " is not usable");
  const size_t bytesPerSample = f.bits / 8;
  // Passing this also rules out a zero divisor below, because the channel count and sample size
  // are already known to be non-zero.
  if (f.blockAlign != bytesPerSample * f.channels)
    return Fail(source, "block size " + std::to_string(f.blockAlign) + " does not match " +
                            std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                            " bits");

  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
  // give 2 frames.
  const size_t frames = sampleBytes / f.blockAlign;
  std::vector<float> out(frames * f.channels);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* p = samples + i * bytesPerSample;
    if (pcm16) {
      // The cast to int16_t restores the sign: 0xC000 becomes -16384, then -0.5.
      out[i] = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.f;
    } else {
      const uint32_t bits = U32(p);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      out[i] = value;
    }
  }
  return std::make_shared<AudioClip>(clipName, f.channels, static_cast<int>(f.sampleRate),
                                     std::move(out));
}

}  // namespace

std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot be read");
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return Decode(bytes, path, name.empty() ? path : name);
}

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& source) {
  return Decode(bytes, source, source);
}

}  // namespace engine
