#pragma once
/// What the game knows about the device it runs on (for grading quality), and how it is read from
/// the operating system. Platform::Device() is the entry point; it applies an override if set.

#include <string_view>

namespace engine {

/// The device's capabilities as far as the OS reports them.
struct DeviceInfo {
  int processorFrequencyMHz = 0;  ///< the fastest core's maximum clock, MHz
  int graphicsMemoryMB = 0;       ///< graphics memory, MB
  int systemMemoryMB = 0;         ///< total system memory, MB

  bool operator==(const DeviceInfo&) const = default;
};

/// Used when the OS does not report the processor clock (no /proc, no cpufreq).
inline constexpr int kFallbackProcessorFrequencyMHz = 2000;
/// Used when the OS does not report graphics memory: Linux reports it only for some drivers
/// (amdgpu's mem_info_vram_total), and headless machines have no GPU. A mid-range phone's figure.
inline constexpr int kFallbackGraphicsMemoryMB = 1024;
/// Used when the OS does not report total memory (no /proc/meminfo, e.g. on the web).
inline constexpr int kFallbackSystemMemoryMB = 4096;

/// Builds a DeviceInfo from the text of /proc/cpuinfo, of
/// /sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq (kHz), of /proc/meminfo and of a
/// graphics card's /sys/class/drm/cardN/device/mem_info_vram_total (bytes). Any of them may be
/// empty; the cpufreq maximum wins over the largest "cpu MHz" line, and anything missing or
/// unreadable takes its kFallback value.
DeviceInfo ParseDeviceInfo(std::string_view cpuinfo, std::string_view cpufreqMaxKHz,
                           std::string_view meminfo, std::string_view vramTotalBytes = {});

/// Reads the files above from the OS (missing files read as empty; the first of card0..card7
/// that reports its memory) and parses them.
DeviceInfo ReadDeviceInfoFromOS();

}  // namespace engine
