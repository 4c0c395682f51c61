#pragma once
/// Where the preference store's committed values live: memory (tests), SQLite (desktop), the
/// browser's localStorage (web). The store talks to a backend only through this interface.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

/// One stored value: a 32-bit integer, a 32-bit float or text (UTF-8 bytes, any content).
using PrefValue = std::variant<int32_t, float, std::string>;

/// The committed side of a PrefStore. Used from the main thread only.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  /// What was last committed; empty for a new or unreadable store.
  virtual std::map<std::string, PrefValue> Load() = 0;

  /// Replaces the committed values with `values`, all or nothing. False on failure, which the
  /// backend logs; the values committed before stay as they were.
  virtual bool Commit(const std::map<std::string, PrefValue>& values) = 0;

  /// Whether setting `key` to `value` can be committed later, given `held` (what the store holds
  /// now). When not, `reason` says why, for the log. The default takes everything.
  virtual bool Accepts(const std::map<std::string, PrefValue>& held, const std::string& key,
                       const PrefValue& value, std::string& reason) const {
    (void)held, (void)key, (void)value, (void)reason;
    return true;
  }
};

/// True when `a` and `b` hold the same type and the same bits (so 0.0 and -0.0 differ, and a
/// NaN equals itself): what a backend must write again when it changed.
bool SamePrefValue(const PrefValue& a, const PrefValue& b);

/// "int", "float" or "text": the type's name in logs and in stored files.
const char* PrefTypeName(const PrefValue& value);

}  // namespace engine
