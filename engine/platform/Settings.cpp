/*
 * Reads a JSON object of settings into a flat map from dotted keys to JSON values and answers
 * typed lookups from it. A load parses and checks into a separate map that replaces the current
 * one only when the whole document passes, so a failed load changes nothing. The getters share one
 * lookup that treats null as absent, and they answer a value of the wrong type with the default
 * and a warning. The map and the source name used in warnings are process-wide and unlocked.
 */
#include "engine/platform/Settings.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"

#ifndef STACKRUNNER_CONTENT_DIR
// Used when the build does not define the macro; being relative, it depends on the working
// directory.
#define STACKRUNNER_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, Json, std::less<>>;

struct SettingsState {
  Values values;
  std::string source = "no file loaded";  // named in type-mismatch warnings
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

/// What went wrong in a file, and where.
struct Problem {
  std::string pointer;   // RFC 6901 JSON pointer; empty for the document root
  std::string expected;  // what the file should have had there
  std::string got;       // what it had, shortened
};

// Accepts 1 to INT_MAX, so GetInt can later return the value as it is. The JSON library keeps
// signed and unsigned integers apart, and is_number_integer is true for both, so the unsigned case
// goes first, before a huge value could wrap in int64_t. 2147483648 is refused, and so is 1.0,
// which parses as a floating-point number.
bool IsPositiveWholeNumber(const Json& value) {
  if (value.is_number_unsigned())
    return value.get<uint64_t>() >= 1 &&
           value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  if (value.is_number_integer())
    return value.get<int64_t>() >= 1 && value.get<int64_t>() <= std::numeric_limits<int>::max();
  return false;
}

std::optional<Problem> CheckAdsAppKey(const Json& value) {
  // The type test must come first, because get_ref throws on a value that is not a string.
  bool ok = value.is_string() && value.get_ref<const std::string&>().size() == 8;
  if (ok)
    for (char c : value.get_ref<const std::string&>())
      ok = ok && std::isxdigit(static_cast<unsigned char>(c));
  if (ok) return std::nullopt;
  return Problem{"/adsAppKey", "8 hex characters (like \"85460dcd\")", Shorten(value)};
}

std::optional<Problem> CheckStorePackageId(const Json& value) {
  if (value.is_string() && !value.get_ref<const std::string&>().empty()) return std::nullopt;
  return Problem{"/storePackageId", "a non-empty string (like \"com.studio.game\")",
                 Shorten(value)};
}

std::optional<Problem> CheckNetwork(const Json& value) {
  if (value.is_boolean() || value.is_null()) return std::nullopt;
  return Problem{"/network", "true, false or null (the device decides)", Shorten(value)};
}

std::optional<Problem> CheckDeviceOverride(const Json& value) {
  // Null passes and later reads as absent, which makes ApplySettings clear the override.
  if (value.is_null()) return std::nullopt;
  if (!value.is_object())
    return Problem{"/deviceOverride",
                   "null or an object with processorFrequencyMHz, graphicsMemoryMB and "
                   "systemMemoryMB",
                   Shorten(value)};
  // Stops at the first field that is missing or wrong, in this order: an object with only
  // processorFrequencyMHz is reported at /deviceOverride/graphicsMemoryMB. Other fields are let
  // through.
  for (const char* field : {"processorFrequencyMHz", "graphicsMemoryMB", "systemMemoryMB"}) {
    const auto it = value.find(field);
    if (it == value.end())
      return Problem{std::string("/deviceOverride/") + field, "a positive whole number (add it)",
                     "nothing"};
    if (!IsPositiveWholeNumber(*it))
      return Problem{std::string("/deviceOverride/") + field, "a positive whole number",
                     Shorten(*it)};
  }
  return std::nullopt;
}

// One row of the load-time checks. The check runs only when the key is present, and returns
// nothing when it accepts the value.
struct KnownKey {
  std::string_view key;
  std::optional<Problem> (*check)(const Json&);
};

constexpr KnownKey kKnownKeys[] = {
    {"adsAppKey", CheckAdsAppKey},
    {"storePackageId", CheckStorePackageId},
    {"network", CheckNetwork},
    {"deviceOverride", CheckDeviceOverride},
};

// Stores `node` under `key`, and each field of an object under "key.field", recursively.
std::optional<Problem> Flatten(const Json& node, const std::string& key, const std::string& pointer,
                               Values& out) {
  // Refused at any depth, since each child passes through here: {"a": {"b": [1]}} is reported at
  // /a/b. Entries stored before the failure stay in the output, so the caller must discard it.
  if (node.is_array())
    return Problem{pointer, "a string, number, boolean, null or object (lists are not supported)",
                   Shorten(node)};
  // An object is stored itself as well as through its fields: {"a": {"b": 1}} gives both "a" and
  // "a.b", so Has works on either.
  out[key] = node;
  if (!node.is_object()) return std::nullopt;
  for (const auto& [name, child] : node.items()) {
    if (auto problem = Flatten(child, key + "." + name, pointer + "/" + PointerToken(name), out))
      return problem;
  }
  return std::nullopt;
}

// Works from the outside in: JSON syntax, an object at the root, the known keys, then the
// flattening. The first problem ends it, and the output is complete only when nothing is returned.
std::optional<Problem> Parse(const std::string& text, Values& out) {
  Json document;
  std::string error;
  if (!ParseJsonText(text, document, error)) {
    constexpr std::string_view kPrefix = "not valid JSON: ";
    // The report already says that valid JSON was expected, so the same words are cut from the
    // front of the parser's message.
    if (error.rfind(kPrefix, 0) == 0) error.erase(0, kPrefix.size());
    return Problem{"", "valid JSON", error};
  }
  if (!document.is_object())
    return Problem{"", "an object of settings ({\"key\": value, ...})", Shorten(document)};
  // Runs before Flatten so that a known key gets its own message: a list under "network" is
  // reported as needing true, false or null, not as an unsupported list.
  for (const KnownKey& known : kKnownKeys) {
    const auto it = document.find(known.key);
    if (it == document.end()) continue;
    if (auto problem = known.check(*it)) return problem;
  }
  for (const auto& [name, child] : document.items()) {
    if (auto problem = Flatten(child, name, "/" + PointerToken(name), out)) return problem;
  }
  return std::nullopt;
}

const char* TypeName(const Json& value) {
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  // Must precede is_number, which is true for whole numbers too.
  if (value.is_number_integer()) return "a whole number";
  if (value.is_number()) return "a number";
  if (value.is_object()) return "an object";
  return "a value";
}

// The stored value for `key` when it is not null, else nothing.
const Json* Find(std::string_view key) {
  const Values& values = State().values;
  // The map's transparent comparator lets a string_view be looked up without building a string.
  const auto it = values.find(key);
  if (it == values.end() || it->second.is_null()) return nullptr;
  // Points into the map, so it holds only until that entry is removed or overwritten, or the map
  // is cleared or reloaded.
  return &it->second;
}

void WarnMismatch(std::string_view key, const Json& value, std::string_view expected,
                  const std::string& fallback) {
  std::ostringstream line;
  line << "Settings: [" << State().source << "] '" << key << "' is " << TypeName(value)
       << ", expected " << expected << ", using " << fallback;
  Log::Warning(line.str());
}

}  // namespace

std::string Settings::DefaultPath() {
  return std::string(STACKRUNNER_CONTENT_DIR) + "/settings.json";
}

bool Settings::Load() {
  return LoadFile(DefaultPath());
}

bool Settings::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The error_code overload does not throw; a failed check just reads as a missing file and
    // changes only the wording.
    std::error_code ignored;
    const char* why = std::filesystem::exists(path, ignored) ? "cannot be read"
                                                             : "does not exist (check the path)";
    Log::Error("Settings: [" + path + "] " + why + ", keeping the previous settings");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();

  // Filled aside so that a failure halfway through leaves the current values alone.
  Values loaded;
  if (std::optional<Problem> problem = Parse(text.str(), loaded)) {
    std::ostringstream line;
    line << "Settings: [" << path << "] at "
         << (problem->pointer.empty() ? std::string("\"\" (the root)") : problem->pointer)
         << ": expected " << problem->expected << ", got " << problem->got
         << "; keeping the previous settings";
    Log::Error(line.str());
    return false;
  }
  // Replaces the whole map, so values put in with Set are dropped as well.
  State().values = std::move(loaded);
  State().source = path;
  return true;
}

void Settings::Clear() {
  State().values.clear();
  State().source = "no file loaded";
}

bool Settings::Has(std::string_view key) {
  return Find(key) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  const Json* value = Find(key);
  if (value == nullptr) return std::string(defaultValue);
  if (value->is_string()) return value->get<std::string>();
  WarnMismatch(key, *value, "a string", "\"" + std::string(defaultValue) + "\"");
  return std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  const Json* value = Find(key);
  if (value == nullptr) return defaultValue;
  // Compared as 64-bit before narrowing, so 3000000000 gives the default and a warning instead of
  // a wrapped int.
  if (value->is_number_unsigned() &&
      value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
    return static_cast<int>(value->get<uint64_t>());
  // Unsigned values are kept out because 18446744073709551615 read as int64_t would become -1 and
  // pass the range test.
  if (value->is_number_integer() && !value->is_number_unsigned() &&
      value->get<int64_t>() >= std::numeric_limits<int>::min() &&
      value->get<int64_t>() <= std::numeric_limits<int>::max())
    return static_cast<int>(value->get<int64_t>());
  WarnMismatch(key, *value, "a whole number that fits an int", std::to_string(defaultValue));
  return defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  const Json* value = Find(key);
  if (value == nullptr) return defaultValue;
  // Whole numbers count too, so a stored 3 reads as 3.0.
  if (value->is_number()) return value->get<float>();
  WarnMismatch(key, *value, "a number", std::to_string(defaultValue));
  return defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
  const Json* value = Find(key);
  if (value == nullptr) return defaultValue;
  if (value->is_boolean()) return value->get<bool>();
  WarnMismatch(key, *value, "true or false", defaultValue ? "true" : "false");
  return defaultValue;
}

void Settings::Set(std::string_view key, std::string_view value) {
  // Touches exactly this key: setting "a.b" leaves an object stored under "a" as it was. The
  // load-time checks are not run.
  State().values[std::string(key)] = std::string(value);
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and string_view a user-defined one. Null is stored as an empty string.
void Settings::Set(std::string_view key, const char* value) {
  Set(key, std::string_view(value == nullptr ? "" : value));
}
void Settings::Set(std::string_view key, int value) {
  State().values[std::string(key)] = value;
}
void Settings::Set(std::string_view key, float value) {
  // Stored as a floating-point number, so GetInt reports a mismatch even for 2.0.
  State().values[std::string(key)] = value;
}
void Settings::Set(std::string_view key, bool value) {
  State().values[std::string(key)] = value;
}

void Settings::Remove(std::string_view key) {
  Values& values = State().values;
  // Erases only the exact key; removing "a" leaves "a.b" readable.
  if (const auto it = values.find(key); it != values.end()) values.erase(it);
}

}  // namespace engine
