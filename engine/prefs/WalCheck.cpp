/*
 * WalCheck: finds a write-ahead log whose recovery would silently drop whole commits.
 *
 * The format (sqlite.org/fileformat2.html, "The WAL File Format"): a 32-byte header (magic
 * 0x377f0682 or 0x377f0683, version, page size, checkpoint sequence, salt-1, salt-2, checksum
 * of the first 24 bytes), then frames: a 24-byte header (page number, database size after a
 * commit or 0, salt-1, salt-2, checksum-1, checksum-2) and the page. Every big-endian field is
 * 32 bits. A frame's checksum runs over its first 8 header bytes and its page, starting from the
 * previous frame's checksum (the header's for the first), in the byte order the magic's low bit
 * names. A frame is valid when its salts are the header's and its checksum matches.
 *
 * The scan walks the frames as recovery does. At the first frame that fails, it looks for a
 * later frame with the header's salts whose checksum verifies when started from the failing
 * frame's stored checksum or from the one computed over its bytes (either of the two can be
 * the changed one). Frames of an earlier generation of the log carry other salts and never
 * match; a frame cut short by a kill is the last one. So a verifying frame after a failing one
 * means the log was written whole past the damage.
 */
#include "engine/prefs/WalCheck.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr uint32_t kMagic = 0x377f0682;

using Checksum = std::array<uint32_t, 2>;

uint32_t BigEndian(const std::string& b, std::size_t at) {
  auto u = [&](std::size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i]));
  };
  return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

uint32_t LittleEndian(const std::string& b, std::size_t at) {
  auto u = [&](std::size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i]));
  };
  return u(3) << 24 | u(2) << 16 | u(1) << 8 | u(0);
}

/// SQLite's running checksum over `count` bytes (a multiple of 8) from `at`.
Checksum Sum(const std::string& b, std::size_t at, std::size_t count, bool bigEndian, Checksum s) {
  for (std::size_t i = at; i < at + count; i += 8) {
    const uint32_t x0 = bigEndian ? BigEndian(b, i) : LittleEndian(b, i);
    const uint32_t x1 = bigEndian ? BigEndian(b, i + 4) : LittleEndian(b, i + 4);
    s[0] += x0 + s[1];
    s[1] += x1 + s[0];
  }
  return s;
}

struct Log {
  const std::string& bytes;
  bool bigEndian = false;
  uint32_t pageSize = 0;
  uint32_t salt1 = 0, salt2 = 0;

  std::size_t FrameBytes() const { return kFrameHeaderBytes + pageSize; }
  std::size_t Frames() const { return (bytes.size() - kHeaderBytes) / FrameBytes(); }
  std::size_t At(std::size_t frame) const { return kHeaderBytes + frame * FrameBytes(); }
  bool SaltsMatch(std::size_t frame) const {
    return BigEndian(bytes, At(frame) + 8) == salt1 && BigEndian(bytes, At(frame) + 12) == salt2;
  }
  Checksum Stored(std::size_t frame) const {
    return {BigEndian(bytes, At(frame) + 16), BigEndian(bytes, At(frame) + 20)};
  }
  Checksum Computed(std::size_t frame, Checksum from) const {
    from = Sum(bytes, At(frame), 8, bigEndian, from);
    return Sum(bytes, At(frame) + kFrameHeaderBytes, pageSize, bigEndian, from);
  }
  bool Verifies(std::size_t frame, Checksum from) const {
    return SaltsMatch(frame) && Computed(frame, from) == Stored(frame);
  }
};

bool ValidPageSize(uint32_t size) {
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

}  // namespace

WalCheckResult CheckWal(const std::string& bytes) {
  WalCheckResult result;
  if (bytes.size() < kHeaderBytes) return result;
  const uint32_t magic = BigEndian(bytes, 0);
  if ((magic & ~1u) != kMagic) return result;
  Log log{bytes};
  log.bigEndian = (magic & 1u) != 0;
  log.pageSize = BigEndian(bytes, 8);
  if (!ValidPageSize(log.pageSize)) return result;
  log.salt1 = BigEndian(bytes, 16);
  log.salt2 = BigEndian(bytes, 20);
  Checksum running = Sum(bytes, 0, 24, log.bigEndian, {0, 0});
  if (running != Checksum{BigEndian(bytes, 24), BigEndian(bytes, 28)}) return result;

  const std::size_t frames = log.Frames();
  std::size_t broken = 0;
  while (broken < frames && log.Verifies(broken, running)) running = log.Stored(broken++);
  result.frames = broken;
  if (broken == frames) return result;

  // The chain after the broken frame, from either checksum it may have carried.
  const Checksum seeds[] = {log.Stored(broken), log.Computed(broken, running)};
  for (Checksum seed : seeds) {
    std::size_t whole = 0;
    for (std::size_t f = broken + 1; f < frames && log.Verifies(f, seed); ++f) {
      seed = log.Stored(f);
      ++whole;
    }
    if (whole > 0) {
      result.damaged = true;
      result.what = "frame " + std::to_string(broken + 1) + " of " + std::to_string(frames) +
                    " fails its check and " + std::to_string(whole) + " whole frames follow it";
      return result;
    }
  }
  return result;
}

}  // namespace engine
