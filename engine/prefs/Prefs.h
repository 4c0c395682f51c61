#pragma once
/// The game's way into the preference store: static calls on PrefStore::Current().

#include <string>

namespace engine {

/// Static facade over PrefStore::Current(). With no current store every call does nothing:
/// reads return the default, sets and Save return false.
class Prefs {
 public:
  /// The key's value; a stored value outside the key's range (SetIntRange) reads as the
  /// nearest end of it and is logged, once for each key and value.
  static int GetInt(const std::string& key, int def = 0);
  /// Stores `value`, brought inside the key's range.
  static bool SetInt(const std::string& key, int value);
  /// Adds `amount` to the key's value (`def` when absent) and stores the sum, which stops at
  /// the ends of the key's range and never wraps; returns what was stored (the value read,
  /// when there is no store).
  static int AddInt(const std::string& key, int amount, int def = 0);
  /// The whole numbers `key` may hold, ends included. A key with no range may hold any int.
  static void SetIntRange(const std::string& key, int min, int max);
  static float GetFloat(const std::string& key, float def = 0.f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static bool SetFloat(const std::string& key, float value);
  static bool SetString(const std::string& key, std::string value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine
