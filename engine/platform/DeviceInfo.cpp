/*
 * Turns the text of a few /proc and /sys files into a clock speed and two memory sizes in whole
 * units. Reading and parsing are kept apart: ReadDeviceInfoFromOS gathers the texts, and
 * ParseDeviceInfo works on text alone, so it gives the same answer for the same input on any
 * machine. A missing file, a missing field and an unusable number end up alike, and each figure
 * falls back on its own without affecting the others.
 */
#include "engine/platform/DeviceInfo.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kCpuInfoPath = "/proc/cpuinfo";
constexpr std::string_view kCpuFreqMaxPath =
    "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";
constexpr std::string_view kMemInfoPath = "/proc/meminfo";

std::string ReadWholeFile(std::string_view path) {
  std::ifstream in{std::string(path)};
  if (!in) return {};
  std::ostringstream text;
  // Copying until the end of the stream needs no size in advance, which matters as files under
  // /proc report a size of 0.
  text << in.rdbuf();
  return text.str();
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A number at the start of `s` (after blanks); from_chars ignores the locale, unlike strtod.
bool ParseLeadingNumber(std::string_view s, double& out) {
  s = TrimLeft(s);
  // Parsing stops at the first character that is not part of the number, so "16384 kB" gives
  // 16384.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", which the last test turns away.
  return error == std::errc() && end != s.data() && std::isfinite(out);
}

// Calls `visit(value)` with the text after ':' of every line whose key is `key`.
template <typename Visit>
void ForEachField(std::string_view text, std::string_view key, Visit visit) {
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // The last line may lack a newline. Without this check npos + 1 would wrap to 0 and the loop
    // would start over on the same text forever.
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // /proc/cpuinfo pads its keys with tabs before the colon, so the padding is cut before the
    // exact comparison.
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name == key) visit(line.substr(colon + 1));
  }
}

int ToPositiveInt(double value) {
  // Returns 0 for "no usable value". The first test is negated so that NaN fails it too, and
  // values beyond int are refused before the cast.
  if (!(value >= 0.5) || value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(std::lround(value));
}

int ProcessorMHz(std::string_view cpuinfo, std::string_view cpufreqMaxKHz) {
  double kHz = 0;
  if (ParseLeadingNumber(cpufreqMaxKHz, kHz)) {
    // 2800000 kHz gives 2800 MHz; a value that rounds to 0 falls through to cpuinfo.
    if (int mhz = ToPositiveInt(kHz / 1000.0); mhz > 0) return mhz;
  }
  // "cpu MHz" is each core's current clock; the largest is the best estimate of the maximum.
  double best = 0;
  ForEachField(cpuinfo, "cpu MHz", [&best](std::string_view value) {
    double mhz = 0;
    if (ParseLeadingNumber(value, mhz) && mhz > best) best = mhz;
  });
  const int mhz = ToPositiveInt(best);
  return mhz > 0 ? mhz : kFallbackProcessorFrequencyMHz;
}

int GraphicsMemoryMB(std::string_view vramTotalBytes) {
  double bytes = 0;
  if (!ParseLeadingNumber(vramTotalBytes, bytes)) return kFallbackGraphicsMemoryMB;
  // 8589934592 bytes give 8192 MB.
  const int mb = ToPositiveInt(bytes / (1024.0 * 1024.0));
  return mb > 0 ? mb : kFallbackGraphicsMemoryMB;
}

int SystemMemoryMB(std::string_view meminfo) {
  int mb = 0;
  ForEachField(meminfo, "MemTotal", [&mb](std::string_view value) {
    double kB = 0;  // the unit is always "kB" (KiB) in /proc/meminfo
    if (ParseLeadingNumber(value, kB)) mb = ToPositiveInt(kB / 1024.0);
  });
  return mb > 0 ? mb : kFallbackSystemMemoryMB;
}

}  // namespace

DeviceInfo ParseDeviceInfo(std::string_view cpuinfo, std::string_view cpufreqMaxKHz,
                           std::string_view meminfo, std::string_view vramTotalBytes) {
  DeviceInfo info;
  info.processorFrequencyMHz = ProcessorMHz(cpuinfo, cpufreqMaxKHz);
  info.graphicsMemoryMB = GraphicsMemoryMB(vramTotalBytes);
  info.systemMemoryMB = SystemMemoryMB(meminfo);
  return info;
}

DeviceInfo ReadDeviceInfoFromOS() {
  std::string vram;
  // Stops at the first card whose file has any text. If none of the eight has, vram stays empty
  // and the fallback applies.
  for (int card = 0; card < 8 && vram.empty(); ++card)
    vram =
        ReadWholeFile("/sys/class/drm/card" + std::to_string(card) + "/device/mem_info_vram_total");
  return ParseDeviceInfo(ReadWholeFile(kCpuInfoPath), ReadWholeFile(kCpuFreqMaxPath),
                         ReadWholeFile(kMemInfoPath), vram);
}

}  // namespace engine
