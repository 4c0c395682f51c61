/*
 * Keeps a working copy of the backend's values: read once at construction, changed in memory and
 * handed back whole by Save. The typed setters share one path through Set, which asks the backend
 * first and then marks the store dirty. The current store is a plain global pointer that owns
 * nothing.
 */
#include "engine/prefs/PrefStore.h"

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

static_assert(std::is_same_v<int, int32_t>, "the store's int API assumes a 32-bit int");

PrefStore* gCurrent = nullptr;

template <typename T>
const T* Find(const std::map<std::string, PrefValue>& values, const std::string& key) {
  auto it = values.find(key);
  // No conversion between types: an int 3 read through GetFloat gives the default.
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

PrefStore::PrefStore(std::unique_ptr<PrefsBackend> backend) : backend_(std::move(backend)) {
  assert(backend_ && "PrefStore needs a backend; pass a MemoryPrefsBackend for a throwaway store");
  values_ = backend_->Load();
}

PrefStore::~PrefStore() {
  // The test keeps a store being destroyed from unsetting another that has since become current.
  if (gCurrent == this) gCurrent = nullptr;
}

int PrefStore::GetInt(const std::string& key, int def) const {
  const int32_t* v = Find<int32_t>(values_, key);
  return v ? *v : def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
  const float* v = Find<float>(values_, key);
  return v ? *v : def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
  const std::string* v = Find<std::string>(values_, key);
  return v ? *v : def;
}

bool PrefStore::SetInt(const std::string& key, int value) {
  return Set(key, int32_t{value});
}
bool PrefStore::SetFloat(const std::string& key, float value) {
  return Set(key, value);
}
bool PrefStore::SetString(const std::string& key, std::string value) {
  return Set(key, std::move(value));
}

bool PrefStore::Set(const std::string& key, PrefValue value) {
  std::string reason;
  // Asked before anything changes, so a refusal leaves both the values and dirty_ alone.
  if (!backend_->Accepts(values_, key, value, reason)) {
    Log::Warning("prefs: [" + key + "] " + PrefTypeName(value) + " value refused (" + reason +
                 "), keeping the value it had");
    return false;
  }
  values_.insert_or_assign(key, std::move(value));
  // Set even when the new value equals the old one, so the next Save still calls Commit.
  dirty_ = true;
  return true;
}

bool PrefStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}

void PrefStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PrefStore::DeleteAll() {
  // Has to be tested before the clear, after which the map is always empty.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool PrefStore::Save() {
  if (!dirty_) return true;
  if (!backend_->Commit(values_)) return false;
  dirty_ = false;
  return true;
}

PrefStore* PrefStore::Current() {
  return gCurrent;
}
void PrefStore::SetCurrent(PrefStore* store) {
  gCurrent = store;
}

}  // namespace engine
