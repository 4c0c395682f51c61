#pragma once
/// The game's way into the preference store: static calls on PrefStore::Current().

#include <string>

namespace engine {

/// Static facade over PrefStore::Current(). With no current store every call does nothing:
/// reads return the default, sets and Save return false.
class Prefs {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static bool SetInt(const std::string& key, int value);
  static bool SetFloat(const std::string& key, float value);
  static bool SetString(const std::string& key, std::string value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine
