/*
 * Forwards each call to whichever store is current at that moment; nothing is cached, so replacing
 * or clearing the current store takes effect on the next call.
 */
#include "engine/prefs/Prefs.h"

#include <utility>

#include "engine/prefs/PrefStore.h"

namespace engine {

int Prefs::GetInt(const std::string& key, int def) {
  PrefStore* s = PrefStore::Current();
  return s ? s->GetInt(key, def) : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
  PrefStore* s = PrefStore::Current();
  return s ? s->GetFloat(key, def) : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  PrefStore* s = PrefStore::Current();
  return s ? s->GetString(key, def) : def;
}

bool Prefs::SetInt(const std::string& key, int value) {
  PrefStore* s = PrefStore::Current();
  // The && stops at a null store, so false means either no store or a refused value.
  return s && s->SetInt(key, value);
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
  // False does not tell a missing key from a missing store.
  return s && s->HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
  if (PrefStore* s = PrefStore::Current()) s->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (PrefStore* s = PrefStore::Current()) s->DeleteAll();
}

bool Prefs::Save() {
  PrefStore* s = PrefStore::Current();
  // Without a store this is false, whereas a store with nothing to commit returns true.
  return s && s->Save();
}

}  // namespace engine
