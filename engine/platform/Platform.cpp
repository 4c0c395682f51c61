/*
 * Holds what the game asks of the device in one process-wide record that the setters write and the
 * getters read. A request has an outside effect only through a function the app installed or, for
 * URLs, by starting xdg-open; quit, frame-rate cap and screen sleep are just stored for the app to
 * poll. ApplySettings turns settings into the network and device overrides, so it has to run after
 * the settings are loaded and again when they change. Nothing here takes a lock.
 */
#include "engine/platform/Platform.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <thread>

// POSIX leaves declaring environ to the program; posix_spawnp gets it so that the child inherits
// this process's environment.
extern char** environ;
#endif

namespace engine {
namespace {

// The initializers are the defaults that ResetForTests restores by assigning a fresh
// PlatformState, so a new field needs its default here and no extra reset code.
struct PlatformState {
  std::optional<DeviceInfo> deviceOverride;
  // Empty means follow deviceOnline; either value wins over it, so true reads as reachable even
  // while deviceOnline is false.
  std::optional<bool> networkOverride;
  bool deviceOnline = true;
  std::vector<std::string> openedURLs;
  bool systemOpenerEnabled = false;
  Platform::URLOpener urlOpener;  // empty: the default system opener
  Platform::Vibrator vibrator;
  int vibrationCount = 0;
  std::vector<int> lastVibration;
  Platform::ReplaySaver replaySaver;
  bool quitRequested = false;
  int qualityLevel = 0;
  int targetFrameRate = -1;
  bool neverSleep = false;
  std::function<void()> reclaimMemoryHook;
  int reclaimMemoryCount = 0;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialization.
PlatformState& State() {
  static PlatformState state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// http(s) with something after the scheme, and no spaces or control characters (which no valid
// URL has, and which an opener might otherwise split or misread).
bool IsWebURL(std::string_view url) {
  const size_t schemeLength =
      StartsWithNoCase(url, "https://") ? 8 : (StartsWithNoCase(url, "http://") ? 7 : 0);
  if (schemeLength == 0 || url.size() == schemeLength) return false;
  // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and would be
  // refused as if below the space.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

bool SpawnSystemOpener(const std::string& url) {
#if defined(__EMSCRIPTEN__)
  Log::Warning(
      "Platform: no system URL opener on the web, install one with SetURLOpener; not "
      "opening " +
      url);
  return false;
#else
  // The argument vector wants writable char pointers, hence the local copies; they only have to
  // outlive the spawn call.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error number is the return value, not errno. Success means that the child was started, not
  // that a page opened.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Warning("Platform: could not start xdg-open (" + std::string(std::strerror(error)) +
                 "), not opening " + url);
    return false;
  }
  // Reap the child when it exits so it does not linger as a zombie; the game does not wait.
  std::thread([pid] {
    // Only an interrupted wait is retried; any other result ends the thread. The pid is captured
    // by value because the spawning function may have returned by now.
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace

DeviceInfo Platform::Device() {
  if (State().deviceOverride) return *State().deviceOverride;
  // Read on the first call made without an override, then kept for the rest of the process, even
  // across ResetForTests.
  static const DeviceInfo fromOS = ReadDeviceInfoFromOS();
  return fromOS;
}

void Platform::SetDeviceOverride(std::optional<DeviceInfo> info) {
  State().deviceOverride = std::move(info);
}

bool Platform::IsNetworkReachable() {
  return State().networkOverride.value_or(State().deviceOnline);
}
void Platform::SetNetworkReachable(bool reachable) {
  State().networkOverride = reachable;
}
void Platform::ClearNetworkOverride() {
  State().networkOverride.reset();
}
void Platform::SetDeviceOnline(bool online) {
  State().deviceOnline = online;
}
bool Platform::DeviceOnline() {
  return State().deviceOnline;
}

bool Platform::OpenURL(const std::string& url) {
  PlatformState& state = State();
  state.openedURLs.push_back(url);
  if (!IsWebURL(url)) {
    // A refusal is expected where a caller tries an app-store address first and falls back
    // to the web page, so it is a warning, not an error.
    Log::Warning("Platform: refusing to open \"" + url +
                 "\": only http:// and https:// URLs without spaces are opened");
    return false;
  }
  if (!state.systemOpenerEnabled) return true;
  return state.urlOpener ? state.urlOpener(url) : SpawnSystemOpener(url);
}

const std::vector<std::string>& Platform::OpenedURLs() {
  return State().openedURLs;
}
void Platform::ClearOpenedURLs() {
  State().openedURLs.clear();
}
void Platform::SetSystemOpenerEnabled(bool enabled) {
  State().systemOpenerEnabled = enabled;
}
bool Platform::SystemOpenerEnabled() {
  return State().systemOpenerEnabled;
}
void Platform::SetURLOpener(URLOpener opener) {
  State().urlOpener = std::move(opener);
}

void Platform::Vibrate(const std::vector<int>& patternMs) {
  PlatformState& state = State();
  ++state.vibrationCount;
  // Count and pattern are stored before the vibrator runs, so they are kept with or without one.
  state.lastVibration = patternMs;
  if (state.vibrator) state.vibrator(patternMs);
}
void Platform::SetVibrator(Vibrator vibrator) {
  State().vibrator = std::move(vibrator);
}
int Platform::VibrationCount() {
  return State().vibrationCount;
}
const std::vector<int>& Platform::LastVibration() {
  return State().lastVibration;
}

void Platform::SetReplaySaver(ReplaySaver saver) {
  State().replaySaver = std::move(saver);
}
bool Platform::CanSaveReplay() {
  return static_cast<bool>(State().replaySaver);
}
bool Platform::SaveReplay() {
  const ReplaySaver& saver = State().replaySaver;
  // The test comes first because calling an empty std::function throws.
  return saver && saver();
}

void Platform::Quit() {
  State().quitRequested = true;
}
bool Platform::QuitRequested() {
  return State().quitRequested;
}

void Platform::SetQualityLevel(int level) {
  State().qualityLevel = level;
}
int Platform::QualityLevel() {
  return State().qualityLevel;
}

void Platform::SetTargetFrameRate(int framesPerSecond) {
  // 60 stays 60, while 0 and -30 both become -1, so readers have one value to test for.
  State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}
int Platform::TargetFrameRate() {
  return State().targetFrameRate;
}

void Platform::SetNeverSleep(bool neverSleep) {
  State().neverSleep = neverSleep;
}
bool Platform::NeverSleep() {
  return State().neverSleep;
}

void Platform::ReclaimMemory() {
  PlatformState& state = State();
  ++state.reclaimMemoryCount;
  // Copied so that a hook replacing itself does not destroy the function being run.
  if (std::function<void()> hook = state.reclaimMemoryHook) hook();
}

void Platform::SetReclaimMemoryHook(std::function<void()> hook) {
  State().reclaimMemoryHook = std::move(hook);
}

int Platform::ReclaimMemoryCount() {
  return State().reclaimMemoryCount;
}

void Platform::ApplySettings() {
  // Has is false for null as well as for a missing key, so both clear the override, while a stored
  // false sets it. The default of true matters only for a value that is not a boolean.
  if (Settings::Has("network"))
    SetNetworkReachable(Settings::GetBool("network", true));
  else
    ClearNetworkOverride();
  // All or nothing: with two of the three fields present the override is cleared, so figures from
  // the settings and the OS are never mixed.
  const bool hasOverride = Settings::Has("deviceOverride.processorFrequencyMHz") &&
                           Settings::Has("deviceOverride.graphicsMemoryMB") &&
                           Settings::Has("deviceOverride.systemMemoryMB");
  if (!hasOverride) {
    SetDeviceOverride(std::nullopt);
    return;
  }
  // The values are positional and all come from GetInt, so a swapped pair would still compile.
  SetDeviceOverride(DeviceInfo{Settings::GetInt("deviceOverride.processorFrequencyMHz"),
                               Settings::GetInt("deviceOverride.graphicsMemoryMB"),
                               Settings::GetInt("deviceOverride.systemMemoryMB")});
}

void Platform::ResetForTests() {
  State() = PlatformState{};
}

}  // namespace engine
