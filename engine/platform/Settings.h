#pragma once
/// The shipped settings (content/settings.json) as a small key -> value view with typed getters.
///
/// Top-level keys are read as they are; the fields of a nested object are reached with a dotted
/// key ("deviceOverride.systemMemoryMB"). A missing key, a null value or a value of another type
/// gives the caller's default (the last also logs a warning naming the key). Keys the engine
/// knows are checked when the file loads: adsAppKey (8 hex characters), storePackageId (a
/// non-empty string), network (true, false or null) and deviceOverride (null, or an object with the
/// three DeviceInfo fields as positive whole numbers). Call from the main thread.

#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  /// The shipped settings file: STACKRUNNER_CONTENT_DIR "/settings.json".
  static std::string DefaultPath();
  /// Loads DefaultPath(); see LoadFile.
  static bool Load();
  /// Replaces every value with the file's. On a bad file (unreadable, not JSON, a wrong type)
  /// logs an error naming the file, the JSON pointer and what was expected, keeps the values
  /// in effect before the call and returns false.
  static bool LoadFile(const std::string& path);
  /// Forgets every value (tests); getters then return their defaults.
  static void Clear();

  /// True when `key` has a value other than null.
  static bool Has(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Whole numbers only; 1.5 is a type mismatch.
  static int GetInt(std::string_view key, int defaultValue = 0);
  /// Any number.
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool GetBool(std::string_view key, bool defaultValue = false);

  /// Sets one value in memory (tests, scenarios); never written to disk.
  static void Set(std::string_view key, std::string_view value);
  static void Set(std::string_view key, const char* value);
  static void Set(std::string_view key, int value);
  static void Set(std::string_view key, float value);
  static void Set(std::string_view key, bool value);
  /// Removes one value; getters then return their defaults for it.
  static void Remove(std::string_view key);
};

}  // namespace engine
