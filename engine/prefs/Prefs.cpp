/*
 * Forwards typed reads and writes to the current PrefStore, looked up afresh on each call, and
 * adds per-key limits for ints. The limits live here in static state, apart from the store, so
 * they last when another store becomes current. GetInt and SetInt both clamp to them, and AddInt
 * is built on those two. Floats and text pass through unchanged.
 */
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"

namespace engine {
namespace {

struct IntRange {
  int min = std::numeric_limits<int>::min();
  int max = std::numeric_limits<int>::max();
};

struct RangeState {
  std::map<std::string, IntRange, std::less<>> ranges;
  std::map<std::string, int, std::less<>> lastLogged;  // the out-of-range value logged per key
};

RangeState& Ranges() {
  static RangeState state;
  return state;
}

IntRange RangeOf(const std::string& key) {
  const auto it = Ranges().ranges.find(key);
  return it == Ranges().ranges.end() ? IntRange{} : it->second;
}

int64_t Clamp(int64_t value, const IntRange& range) {
  return std::clamp<int64_t>(value, range.min, range.max);
}

}  // namespace

int Prefs::GetInt(const std::string& key, int def) {
  PrefStore* s = PrefStore::Current();
  // An absent key returns def as it is, unclamped and without a warning.
  if (s == nullptr || !s->HasKey(key)) return def;
  const int stored = s->GetInt(key, def);
  const IntRange range = RangeOf(key);
  const int value = static_cast<int>(Clamp(stored, range));
  if (value != stored) {
    // Only the last value logged per key is kept: with a range of 0..10, reading 15, 15, 20 warns
    // twice.
    auto [it, first] = Ranges().lastLogged.try_emplace(key, stored);
    if (first || it->second != stored) {
      it->second = stored;
      Log::Warning("prefs: [" + key + "] " + std::to_string(stored) + " is outside " +
                   std::to_string(range.min) + ".." + std::to_string(range.max) + ", using " +
                   std::to_string(value));
    }
  }
  return value;
}

int Prefs::AddInt(const std::string& key, int amount, int def) {
  // Adding in 64 bits keeps the sum from overflowing before the clamp: 2147483647 + 1 gives
  // 2147483648, which is cut back to 2147483647.
  const int sum = static_cast<int>(Clamp(int64_t{GetInt(key, def)} + amount, RangeOf(key)));
  return SetInt(key, sum) ? sum : GetInt(key, def);
}

void Prefs::SetIntRange(const std::string& key, int min, int max) {
  // std::clamp needs min <= max, so swapped ends are put in order: (10, 0) becomes 0..10.
  Ranges().ranges[key] = IntRange{std::min(min, max), std::max(min, max)};
}

float Prefs::GetFloat(const std::string& key, float def) {
  PrefStore* s = PrefStore::Current();
  return s ? s->GetFloat(key, def) : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  PrefStore* s = PrefStore::Current();
  return s ? s->GetString(key, def) : def;
}

// Clamping is silent here: with a range of 0..10, setting 15 stores 10 and still returns true.
bool Prefs::SetInt(const std::string& key, int value) {
  PrefStore* s = PrefStore::Current();
  return s && s->SetInt(key, static_cast<int>(Clamp(value, RangeOf(key))));
}

bool Prefs::SetFloat(const std::string& key, float value) {
  PrefStore* s = PrefStore::Current();
  return s && s->SetFloat(key, value);
}

bool Prefs::SetString(const std::string& key, std::string value) {
  PrefStore* s = PrefStore::Current();
  return s && s->SetString(key, std::move(value));
}

bool Prefs::HasKey(const std::string& key) {
  PrefStore* s = PrefStore::Current();
  return s && s->HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
  if (PrefStore* s = PrefStore::Current()) s->DeleteKey(key);
}

// Ranges given to SetIntRange stay in force.
void Prefs::DeleteAll() {
  if (PrefStore* s = PrefStore::Current()) s->DeleteAll();
}

bool Prefs::Save() {
  PrefStore* s = PrefStore::Current();
  return s && s->Save();
}

}  // namespace engine
