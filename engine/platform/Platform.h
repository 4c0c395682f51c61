#pragma once
/// The services the game asks of the device: its capabilities, network reachability, opening a
/// web page, quitting, the quality preset, the frame-rate cap, screen sleep and memory reclaim.
///
/// Everything here is process-wide state read and written from the main thread. Requests the
/// engine cannot carry out itself (quit, frame-rate cap, screen sleep) are recorded for the app
/// to act on. Nothing leaves the process unless the app enables the system URL opener.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DeviceInfo.h"

namespace engine {

class Platform {
 public:
  /// Hands a URL to the system; returns false when it could not.
  using URLOpener = std::function<bool(const std::string& url)>;

  /// The override if one is set, else what the OS reports (read once, then cached).
  static DeviceInfo Device();
  /// Replaces the OS's figures (tests, scenarios, the deviceOverride setting); nullopt clears.
  static void SetDeviceOverride(std::optional<DeviceInfo> info);

  /// Whether the network is reachable; the engine does not probe, so this is the override
  /// (default true).
  static bool IsNetworkReachable();
  static void SetNetworkReachable(bool reachable);

  /// Records `url` in OpenedURLs(), then, when the system opener is enabled, hands it to the
  /// opener. Only http:// and https:// URLs are handed on; others are logged and refused.
  /// Returns true when the URL was acceptable and, if the opener is enabled, it succeeded.
  static bool OpenURL(const std::string& url);
  /// Every URL given to OpenURL since the last ClearOpenedURLs, accepted or not, in order.
  static const std::vector<std::string>& OpenedURLs();
  static void ClearOpenedURLs();
  /// Off by default so that tests and headless runs never open anything.
  static void SetSystemOpenerEnabled(bool enabled);
  static bool SystemOpenerEnabled();
  /// Replaces the system opener (the web app installs the browser's); an empty function
  /// restores the default, which starts `xdg-open URL` directly (an argument vector, no shell).
  static void SetURLOpener(URLOpener opener);

  /// Asks the app to quit at the end of the frame; the app reads QuitRequested().
  static void Quit();
  static bool QuitRequested();

  /// Index of the graphics quality preset in use (default 0); the renderer reads it.
  static void SetQualityLevel(int level);
  static int QualityLevel();

  /// Frames per second the app should cap to; any value <= 0 means no cap and reads as -1.
  static void SetTargetFrameRate(int framesPerSecond);
  static int TargetFrameRate();

  /// Whether the screen should stay on while the game runs (default false); the app applies it.
  static void SetNeverSleep(bool neverSleep);
  static bool NeverSleep();

  /// Asks to free cached memory: counts the call and runs the hook an app installed, if any.
  static void ReclaimMemory();
  static void SetReclaimMemoryHook(std::function<void()> hook);
  /// Number of ReclaimMemory calls since the last reset.
  static int ReclaimMemoryCount();

  /// Applies the settings that concern the platform: "network" (reachability, default true) and
  /// "deviceOverride" (set from its three fields when all are present, else cleared).
  static void ApplySettings();

  /// Restores every default above (the cached OS device figures are kept).
  static void ResetForTests();
};

}  // namespace engine
