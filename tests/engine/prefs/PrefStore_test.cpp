/*
 * Tests the preference store over two backends, one in memory and one on SQLite, and the static
 * Prefs calls that forward to the current store. Sets and deletes change the store's own view at
 * once, while Save() commits them to the backend. Reopening over the same disk or folder therefore
 * shows what was really committed. The parameterized tests hold both backends to the same
 * behaviour, and the plain tests use the memory backend's switches to force refusals and failed
 * commits.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

using namespace std::string_literals;

enum class BackendKind { Memory, Sqlite };

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the enum's namespace.
void PrintTo(BackendKind kind, std::ostream* os) {
  *os << (kind == BackendKind::Memory ? "memory" : "sqlite");
}

/// Runs the store's behaviour over each backend; Reopen() gives a new store over the same
/// committed values, as the next launch would see them.
class PrefStoreOver : public ::testing::TestWithParam<BackendKind> {
 protected:
  // The store starts out null, so each test calls this before anything else.
  void Reopen() {
    // Without this, make_unique would build the new store before the assignment destroyed the old
    // one, and two backends would be open on the same data at once.
    store.reset();  // the old store goes first, as when the game quits
    if (GetParam() == BackendKind::Memory)
      store = std::make_unique<PrefStore>(std::make_unique<MemoryPrefsBackend>(disk_));
    else
      store = std::make_unique<PrefStore>(std::make_unique<SqlitePrefsBackend>(folder_.path()));
  }

  // Declared before the store, so the store closes before its folder is removed.
  prefs_test::TestFolder folder_;
  // Held here as well as by the backend, so the committed values outlive each store.
  std::shared_ptr<MemoryPrefsBackend::Disk> disk_ = std::make_shared<MemoryPrefsBackend::Disk>();
  LogCapture log;
  std::unique_ptr<PrefStore> store;
};

// Picks the typed setter from the alternative that `value` holds. A new alternative in PrefValue
// needs its own branch: without one the lambda would return void for that type, and std::visit
// requires the same return type for all of them.
void Set(PrefStore& store, const std::string& key, const PrefValue& value) {
  bool ok = std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) return store.SetInt(key, v);
        if constexpr (std::is_same_v<T, float>) return store.SetFloat(key, v);
        if constexpr (std::is_same_v<T, std::string>) return store.SetString(key, v);
      },
      value);
  EXPECT_TRUE(ok) << "set of " << key;
}

/// Reads `key` with all three getters: the one of `expected`'s type must give it back bit for
/// bit, the other two their default.
void ExpectHolds(const PrefStore& store, const std::string& key, const PrefValue& expected) {
  // None of the stored test values equals these defaults, so getting one back proves that the
  // getter did not find a value of its type.
  const int defInt = -12345;
  const float defFloat = 98.5f;
  const std::string defText = "default";
  EXPECT_TRUE(store.HasKey(key));
  PrefValue asInt = store.GetInt(key, defInt);
  PrefValue asFloat = store.GetFloat(key, defFloat);
  PrefValue asText = store.GetString(key, defText);
  // SamePrefValue is used because == would fail for NaN and would let -0.0f pass as 0.0f.
  EXPECT_TRUE(SamePrefValue(std::holds_alternative<int32_t>(expected) ? expected : defInt, asInt));
  EXPECT_TRUE(
      SamePrefValue(std::holds_alternative<float>(expected) ? expected : defFloat, asFloat));
  EXPECT_TRUE(
      SamePrefValue(std::holds_alternative<std::string>(expected) ? expected : defText, asText));
}

struct ValueCase {
  std::string key;
  PrefValue value;
};

const std::vector<ValueCase>& ValueCases() {
  // The s suffix keeps embedded zero bytes, which a plain literal would cut at the first one. The
  // last two entries sit exactly on the SQLite backend's size limits and must be accepted; one
  // byte more is refused, as a later test checks.
  static const std::vector<ValueCase> cases = {
      {"Gold", int32_t{151}},
      {"IntMin", std::numeric_limits<int32_t>::min()},
      {"IntMax", std::numeric_limits<int32_t>::max()},
      {"MusicVolume", 0.75f},
      {"NegativeZero", -0.0f},
      {"Infinity", -std::numeric_limits<float>::infinity()},
      {"Denormal", std::numeric_limits<float>::denorm_min()},
      {"NaN", std::numeric_limits<float>::quiet_NaN()},
      {"Empty", ""s},
      {"SkinOwn", "AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"s},
      {"Unicode", "ü日本🙂"s},
      {"SqlText", "'); DROP TABLE prefs; --"s},
      {"Bytes", "a\0b\xff\n"s},
      {"", int32_t{1}},
      {"key with spaces and 'quotes\"", 2.5f},
      {"nul\0key"s, "v"s},
      {std::string(SqlitePrefsBackend::kMaxKeyBytes, 'k'), int32_t{3}},
      {"LongText", std::string(SqlitePrefsBackend::kMaxTextBytes, 'x')},
  };
  return cases;
}

TEST_P(PrefStoreOver, EveryValueReadsBackAsSetBeforeAndAfterReopening) {
  Reopen();
  // All values go in before any is read, so a key that overwrote another would be noticed.
  for (const ValueCase& c : ValueCases()) Set(*store, c.key, c.value);
  for (const ValueCase& c : ValueCases()) {
    // Shortened because one of the keys is as long as the limit allows.
    SCOPED_TRACE("before reopening: " + c.key.substr(0, 40));
    ExpectHolds(*store, c.key, c.value);
  }
  ASSERT_TRUE(store->Save());

  Reopen();
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE("after reopening: " + c.key.substr(0, 40));
    ExpectHolds(*store, c.key, c.value);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_P(PrefStoreOver, AbsentKeyReadsAsTheDefault) {
  Reopen();
  EXPECT_FALSE(store->HasKey("Gold"));
  EXPECT_EQ(store->GetInt("Gold"), 0);
  EXPECT_EQ(store->GetInt("Gold", 7), 7);
  EXPECT_EQ(store->GetFloat("SoundVolume"), 0.f);
  EXPECT_EQ(store->GetFloat("SoundVolume", 1.f), 1.f);
  EXPECT_EQ(store->GetString("Name"), "");
  EXPECT_EQ(store->GetString("Name", "x"), "x");
}

TEST_P(PrefStoreOver, SetReplacesAValueOfAnotherType) {
  Reopen();
  // Goes int, float, text and back to int, so each step has to displace a value of another type.
  // Once 0.5f has replaced 4, GetInt must give its default, both at once and after reopening.
  const std::vector<PrefValue> sequence = {int32_t{4}, 0.5f, "text"s, int32_t{-9}};
  for (const PrefValue& value : sequence) {
    Set(*store, "k", value);
    ExpectHolds(*store, "k", value);
    ASSERT_TRUE(store->Save());
    Reopen();
    ExpectHolds(*store, "k", value);
  }
}

TEST_P(PrefStoreOver, DeletedKeysStayDeletedAfterSaving) {
  Reopen();
  store->SetInt("a", 1);
  store->SetFloat("b", 2.f);
  store->SetString("c", "3");
  ASSERT_TRUE(store->Save());

  Reopen();
  store->DeleteKey("a");
  // Deleting a key that was never set must do no harm, and the save that follows must still
  // succeed.
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  ASSERT_TRUE(store->Save());

  Reopen();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  ASSERT_TRUE(store->Save());

  Reopen();
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->HasKey(key)) << key;
}

TEST_P(PrefStoreOver, OnlySavedValuesSurviveReopening) {
  Reopen();
  store->SetInt("Gold", 100);
  store->SetString("Kept", "yes");
  ASSERT_TRUE(store->Save());
  store->SetInt("Gold", 150);        // changed, not saved
  store->SetInt("CurrentLevel", 2);  // added, not saved
  store->DeleteKey("Kept");          // deleted, not saved

  // Destroying the old store must drop the three unsaved changes, not commit them.
  Reopen();
  EXPECT_EQ(store->GetInt("Gold"), 100);
  EXPECT_FALSE(store->HasKey("CurrentLevel"));
  EXPECT_EQ(store->GetString("Kept"), "yes");
  EXPECT_TRUE(store->Save()) << "nothing changed: nothing to commit";
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreOver,
                         ::testing::Values(BackendKind::Memory, BackendKind::Sqlite),
                         [](const ::testing::TestParamInfo<BackendKind>& info) {
                           return info.param == BackendKind::Memory ? "Memory" : "Sqlite";
                         });

// A store over a memory disk, with a way to reach the backend that the store owns.
struct MemoryStore {
  std::shared_ptr<MemoryPrefsBackend::Disk> disk = std::make_shared<MemoryPrefsBackend::Disk>();
  // Not owning: valid only while `store` lives, and renewed by Reopen().
  MemoryPrefsBackend* backend = nullptr;
  std::unique_ptr<PrefStore> store;

  MemoryStore() { Reopen(); }
  void Reopen() {
    store.reset();
    auto owned = std::make_unique<MemoryPrefsBackend>(disk);
    // Taken before the move, after which `owned` is null.
    backend = owned.get();
    store = std::make_unique<PrefStore>(std::move(owned));
  }
};

TEST(PrefStore, RefusedSetReturnsFalseLogsAndKeepsTheValueItHad) {
  MemoryStore m;
  m.store->SetInt("Gold", 5);
  m.backend->SetRefuseSets(true);
  LogCapture log;

  EXPECT_FALSE(m.store->SetInt("Gold", 6));
  EXPECT_FALSE(m.store->SetFloat("Gold", 1.f));
  EXPECT_FALSE(m.store->SetString("New", "x"));
  EXPECT_EQ(m.store->GetInt("Gold"), 5);
  EXPECT_FALSE(m.store->HasKey("New"));
  // The int and float attempts on Gold each log one warning, and the refused text goes under its
  // own key.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Gold]"), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[New] text value refused"), 1);
}

TEST(PrefStore, SqliteBackendRefusesValuesOverItsSizeLimits) {
  prefs_test::TestFolder folder;
  PrefStore store(std::make_unique<SqlitePrefsBackend>(folder.path()));
  LogCapture log;
  const std::string longKey(SqlitePrefsBackend::kMaxKeyBytes + 1, 'k');
  EXPECT_FALSE(store.SetInt(longKey, 1));
  EXPECT_FALSE(store.SetString("t", std::string(SqlitePrefsBackend::kMaxTextBytes + 1, 'x')));
  EXPECT_FALSE(store.HasKey(longKey));
  EXPECT_FALSE(store.HasKey("t"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), 2);
}

TEST(PrefStore, FailedSaveReturnsFalseKeepsTheValuesAndTheNextSaveCommitsThem) {
  MemoryStore m;
  m.store->SetInt("Gold", 1);
  ASSERT_TRUE(m.store->Save());
  m.store->SetInt("Gold", 2);
  m.backend->SetFailCommits(true);
  {
    LogCapture log;
    EXPECT_FALSE(m.store->Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "commit failed"), 1);
  }
  EXPECT_EQ(m.store->GetInt("Gold"), 2) << "the view keeps what was set";
  EXPECT_EQ(std::get<int32_t>(m.disk->at("Gold")), 1) << "the disk keeps the last commit";

  m.backend->SetFailCommits(false);
  // Nothing is set between the failed save and this one, so the store must still hold the change
  // to Gold as pending.
  EXPECT_TRUE(m.store->Save());
  m.Reopen();
  EXPECT_EQ(m.store->GetInt("Gold"), 2);
}

TEST(Prefs, DoesNothingWithoutACurrentStoreAndForwardsToIt) {
  // The current store is process-wide, so it is cleared first rather than assumed to be unset.
  PrefStore::SetCurrent(nullptr);
  EXPECT_EQ(Prefs::GetInt("Gold", 3), 3);
  EXPECT_EQ(Prefs::GetFloat("Volume", 0.5f), 0.5f);
  EXPECT_EQ(Prefs::GetString("Name", "n"), "n");
  EXPECT_FALSE(Prefs::SetInt("Gold", 1));
  EXPECT_FALSE(Prefs::SetFloat("Volume", 1.f));
  EXPECT_FALSE(Prefs::SetString("Name", "x"));
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  Prefs::DeleteKey("Gold");
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::Save());

  MemoryStore m;
  PrefStore::SetCurrent(m.store.get());
  EXPECT_TRUE(Prefs::SetInt("Gold", 1));
  EXPECT_TRUE(Prefs::SetFloat("Volume", 0.25f));
  EXPECT_TRUE(Prefs::SetString("Name", "x"));
  EXPECT_EQ(m.store->GetInt("Gold"), 1);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.25f);
  EXPECT_EQ(Prefs::GetString("Name"), "x");
  Prefs::DeleteKey("Gold");
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  EXPECT_TRUE(Prefs::Save());
  // Volume and Name remain; Gold was deleted before the save, so it never reached the disk.
  EXPECT_EQ(m.disk->size(), 2u);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Name"));

  m.store.reset();
  EXPECT_EQ(PrefStore::Current(), nullptr) << "a destroyed store is no longer current";
}

}  // namespace
}  // namespace engine
