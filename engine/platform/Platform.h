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

  /// Whether the network is reachable: the override when one is set (the "network"
  /// setting, tests, scenarios), else what the device reports (SetDeviceOnline; a device
  /// that reports nothing is online). The engine does not probe. Read it when it matters:
  /// it can change between two frames (the browser going offline).
  static bool IsNetworkReachable();
  /// Sets the override: reachability reads `reachable` whatever the device says.
  static void SetNetworkReachable(bool reachable);
  /// Drops the override: reachability follows the device again.
  static void ClearNetworkOverride();
  /// What the device says of its network (the web app: the browser's online state and its
  /// online/offline events); default online.
  static void SetDeviceOnline(bool online);
  static bool DeviceOnline();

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

  /// Hands a vibration pattern to the device: on and off times in turn, milliseconds.
  using Vibrator = std::function<void(const std::vector<int>& patternMs)>;
  /// Asks the device to vibrate `patternMs` (on, off, on... milliseconds; a new pattern
  /// replaces one still playing). Counted and kept as LastVibration(), then handed to the
  /// vibrator an app installed; without one (the desktop, headless) nothing vibrates.
  static void Vibrate(const std::vector<int>& patternMs);
  /// Installs the device's vibrator (the web app: the browser's); empty removes it.
  static void SetVibrator(Vibrator vibrator);
  /// Vibrate calls since the last reset, and the last pattern asked for (empty before one).
  static int VibrationCount();
  static const std::vector<int>& LastVibration();

  /// Saves the session's replay where the app keeps them (the desktop: a file in the data
  /// folder; the web: a download); true when saved.
  using ReplaySaver = std::function<bool()>;
  /// Installs the app's replay saver; empty removes it (headless has none).
  static void SetReplaySaver(ReplaySaver saver);
  /// Whether the app can save a replay (the settings panel shows its link only then).
  static bool CanSaveReplay();
  /// Saves the session's replay through the app; false without a saver or when it failed.
  static bool SaveReplay();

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

  /// Applies the settings that concern the platform: "network" (the reachability override
  /// when true or false; null or absent clears it, so the device decides) and
  /// "deviceOverride" (set from its three fields when all are present, else cleared).
  static void ApplySettings();

  /// Restores every default above (the cached OS device figures are kept).
  static void ResetForTests();
};

}  // namespace engine
