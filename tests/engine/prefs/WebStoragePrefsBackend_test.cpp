/*
 * Drives PrefStore over WebStoragePrefsBackend against a localStorage kept in memory. The Page
 * with the items is shared by pointer, so Open can discard the store, its backend and its
 * PageStorage and build new ones over the same items, which stands for a reload. Tests put text
 * into the page or set a failure message, then look at the values through the store, at the JSON
 * left in the page and at the log.
 */
#include "engine/prefs/WebStoragePrefsBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"

namespace engine {
namespace {

using namespace std::string_literals;

/// A page's localStorage in memory: items outlive any one backend, as across reloads, and
/// reads or writes can be made to fail as a browser makes them fail.
struct Page {
  std::map<std::string, std::string> items;
  std::string failGet;  ///< when not empty, Get fails with this message
  std::string failSet;  ///< when not empty, Set fails with this message
  // Counts successful writes only; a refused Set changes neither this nor the items.
  int sets = 0;
};

class PageStorage final : public WebStoragePrefsBackend::Storage {
 public:
  explicit PageStorage(std::shared_ptr<Page> page) : page_(std::move(page)) {}

  // A missing key is not a failure: it returns true with text set to nullopt. A failure returns
  // false with the message in error and leaves text as it was.
  bool Get(const std::string& key, std::optional<std::string>& text, std::string& error) override {
    if (!page_->failGet.empty()) {
      error = page_->failGet;
      return false;
    }
    auto it = page_->items.find(key);
    text = it == page_->items.end() ? std::nullopt : std::optional<std::string>(it->second);
    return true;
  }

  bool Set(const std::string& key, const std::string& text, std::string& error) override {
    if (!page_->failSet.empty()) {
      error = page_->failSet;
      return false;
    }
    page_->items[key] = text;
    ++page_->sets;
    return true;
  }

 private:
  std::shared_ptr<Page> page_;
};

class WebStoragePrefsBackendTest : public ::testing::Test {
 protected:
  /// A store as the page's next load sees it.
  void Open() {
    // The old store goes before the new backend is built, so two stores never work on the page at
    // once. It takes its backend with it, which leaves backendView dangling until it is set again
    // below.
    store.reset();
    auto backend = std::make_unique<WebStoragePrefsBackend>(std::make_unique<PageStorage>(page));
    // Taken before the move, after which the store owns the backend; the pointer is good for as
    // long as that store.
    backendView = backend.get();
    store = std::make_unique<PrefStore>(std::move(backend));
  }
  // operator[] adds an empty item when the key is missing, so a test that counts items must do so
  // first or know that the item exists.
  const std::string& Item() { return page->items[WebStoragePrefsBackend::kDefaultKey]; }

  std::shared_ptr<Page> page = std::make_shared<Page>();
  // Declared before store and so destroyed after it: the capture spans the store's whole life.
  LogCapture log;
  std::unique_ptr<PrefStore> store;
  WebStoragePrefsBackend* backendView = nullptr;
};

// memcpy keeps the bit pattern, which is how a NaN gets chosen payload bits; a cast would convert
// the number instead.
float FloatOfBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

struct ValueCase {
  const char* name;
  PrefValue value;
};

// The name is also the key the value is stored under, so names must be unique. The s suffix makes
// a std::string of the literal's full length; taken as a char pointer, "before\0after" would end
// at the NUL after 6 characters.
const ValueCase kValues[] = {
    {"zero", int32_t{0}},
    {"int min", std::numeric_limits<int32_t>::min()},
    {"int max", std::numeric_limits<int32_t>::max()},
    {"tenth", 0.1f},
    {"negative zero", -0.0f},
    {"smallest denormal", std::numeric_limits<float>::denorm_min()},
    {"largest float", std::numeric_limits<float>::max()},
    {"infinity", std::numeric_limits<float>::infinity()},
    {"minus infinity", -std::numeric_limits<float>::infinity()},
    {"quiet NaN", std::numeric_limits<float>::quiet_NaN()},
    {"NaN with a payload", FloatOfBits(0xffc01234u)},
    {"empty text", ""s},
    {"JSON's special characters", "quote \" backslash \\ slash / tab \t newline \n bell \x07"s},
    {"UTF-8 text", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"s},
    {"a NUL inside", "before\0after"s},
    {"bytes that are not UTF-8", "\xff\xfe\x80 \xc3 lone lead, \xed\xa0\x80 surrogate"s},
    {"JSON-looking text", R"({"int":5})"s},
};

TEST_F(WebStoragePrefsBackendTest, EveryValueReadsBackWithTheSameBitsAfterAReload) {
  Open();
  for (const ValueCase& c : kValues) {
    // Only the setter for the type held is compiled into each instance of the lambda. A PrefValue
    // type without a branch here would leave set false and fail the check.
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          bool set = false;
          if constexpr (std::is_same_v<T, int32_t>) set = store->SetInt(c.name, v);
          if constexpr (std::is_same_v<T, float>) set = store->SetFloat(c.name, v);
          if constexpr (std::is_same_v<T, std::string>) set = store->SetString(c.name, v);
          EXPECT_TRUE(set) << c.name;
        },
        c.value);
  }
  ASSERT_TRUE(store->Save());
  Open();
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(store->HasKey(c.name));
    PrefValue back;
    // The defaults of 7 differ from every value in the table, so a lost value cannot pass by way
    // of its default.
    if (std::holds_alternative<int32_t>(c.value)) back = store->GetInt(c.name, 7);
    if (std::holds_alternative<float>(c.value)) back = store->GetFloat(c.name, 7.f);
    if (std::holds_alternative<std::string>(c.value)) back = store->GetString(c.name, "7");
    // A plain float comparison would not do: NaN is unequal to itself, and -0.0 equals 0.0, which
    // would hide a lost sign.
    EXPECT_TRUE(SamePrefValue(c.value, back));
  }
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(WebStoragePrefsBackendTest, StoreIsOneReadableAsciiJsonItemWrittenOncePerSave) {
  Open();
  store->SetInt("Gold", 120);
  store->SetFloat("Music", 0.5f);
  store->SetString("Name", "Zo\xc3\xab");
  store->SetString("Raw", "\xff");
  store->SetFloat("Odd", std::numeric_limits<float>::infinity());
  EXPECT_EQ(page->sets, 0) << "nothing is written before Save";
  ASSERT_TRUE(store->Save());
  ASSERT_TRUE(store->Save()) << "a save with nothing changed";
  EXPECT_EQ(page->sets, 1);
  ASSERT_EQ(page->items.size(), 1u);

  const std::string& text = Item();
  // Where char is signed, a byte such as 0xc3 is negative and would pass as below 0x80 without the
  // cast.
  for (char c : text) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << text;
  // The member name tells the form of a value. JSON has no infinity, so its bits are written in
  // hex. The byte ff is not UTF-8, so it goes into base64: its eight ones are padded to 111111
  // 110000, which is /w and then ==.
  const nlohmann::json expected = {{"format", 1},
                                   {"values",
                                    {{"Gold", {{"int", 120}}},
                                     {"Music", {{"float", 0.5}}},
                                     {"Name", {{"text", "Zo\xc3\xab"}}},
                                     {"Odd", {{"floatBits", "7f800000"}}},
                                     {"Raw", {{"textBase64", "/w=="}}}}}};
  // Comparing parsed documents ignores spacing and member order, and turns the escape that keeps
  // the name in ASCII back into UTF-8.
  EXPECT_EQ(nlohmann::json::parse(text), expected);
}

TEST_F(WebStoragePrefsBackendTest, DeletedKeysAreGoneAfterTheNextSave) {
  Open();
  store->SetInt("Level", 3);
  store->SetInt("Gold", 10);
  // Level is in the page after this save, so the next one has to take it out, not merely leave it
  // unwritten.
  store->Save();
  store->DeleteKey("Level");
  store->Save();
  Open();
  EXPECT_FALSE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Gold"), 10);
}

TEST_F(WebStoragePrefsBackendTest, UnreadableStoreIsCopiedAsideLoggedAndReplacedByAFreshOne) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"not JSON", "{\"format\":1,\"values\":{"},
      {"a list", "[1,2]"},
      {"no values", "{\"format\":1}"},
      {"values not an object", "{\"format\":1,\"values\":[]}"},
      {"no format", "{\"values\":{}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own page, or the copies set aside by earlier cases would add to the item
    // count. The previous store keeps its old page alive until Open resets it.
    page = std::make_shared<Page>();
    page->items[WebStoragePrefsBackend::kDefaultKey] = c.text;
    log.Clear();
    Open();
    EXPECT_FALSE(store->HasKey("Gold"));
    EXPECT_EQ(log.Count(LogLevel::Error, "unreadable store"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "moved to stackrunner.prefs.corrupt-"), 1);
    ASSERT_EQ(page->items.size(), 2u) << "the store and its copy";
    // The map is ordered by key and the copy's key sorts after the store's own, so the second item
    // is the copy.
    const auto aside = std::next(page->items.begin());
    EXPECT_EQ(aside->first.rfind("stackrunner.prefs.corrupt-", 0), 0u) << aside->first;
    EXPECT_EQ(aside->second, c.text);

    store->SetInt("Gold", 5);
    ASSERT_TRUE(store->Save());
    Open();
    EXPECT_EQ(store->GetInt("Gold"), 5);
  }
}

TEST_F(WebStoragePrefsBackendTest, UnreadableEntryReadsAsAbsentAndTheNextSaveDropsIt) {
  // The six bad entries fail in different ways: 4294967296 is 2 to the 32nd and too big for an
  // int32, 1.5 is no integer, xyz is not hex, @ is not in the base64 alphabet, Two has two forms
  // at once and Odd has an unknown one.
  page->items[WebStoragePrefsBackend::kDefaultKey] =
      R"({"format":1,"values":{"Gold":{"int":40},"Big":{"int":4294967296},)"
      R"("Half":{"int":1.5},"Bits":{"floatBits":"xyz"},"B64":{"textBase64":"@@"},)"
      R"("Two":{"int":1,"text":"a"},"Odd":{"colour":"red"},"Name":{"text":"Ann"}}})";
  Open();
  EXPECT_EQ(store->GetInt("Gold"), 40);
  EXPECT_EQ(store->GetString("Name"), "Ann");
  for (const char* key : {"Big", "Half", "Bits", "B64", "Two", "Odd"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_EQ(log.Count(LogLevel::Error, "/values/"s + key + ":"), 1) << key;
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "unreadable store"), 0);

  // A save with nothing changed may write nothing, so a value is changed to have the item
  // rewritten. Of its eight entries just Gold and Name are left.
  store->SetInt("Gold", 41);
  ASSERT_TRUE(store->Save());
  const nlohmann::json saved = nlohmann::json::parse(Item());
  EXPECT_EQ(saved["values"].size(), 2u) << Item();
}

TEST_F(WebStoragePrefsBackendTest, StoreOfANewerVersionIsLeftUntouchedAndSavesFail) {
  // Format 2 is above the 1 this backend writes. Such a store is neither replaced nor copied
  // aside, since rewriting it would lose what the newer version saved.
  const std::string newer = R"({"format":2,"values":{"Gold":{"gold":1}}})";
  page->items[WebStoragePrefsBackend::kDefaultKey] = newer;
  Open();
  EXPECT_FALSE(backendView->IsOpen());
  EXPECT_EQ(log.Count(LogLevel::Error, "newer version"), 1);
  store->SetInt("Gold", 1);
  EXPECT_FALSE(store->Save());
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(log.Count(LogLevel::Error, "commit failed"), 1) << "once per failing streak";
  EXPECT_EQ(Item(), newer);
  EXPECT_EQ(page->items.size(), 1u);
}

TEST_F(WebStoragePrefsBackendTest, StorageTheBrowserRefusesGivesDefaultsAndWritesNothing) {
  page->items[WebStoragePrefsBackend::kDefaultKey] = R"({"format":1,"values":{"Gold":{"int":9}}})";
  page->failGet = "SecurityError: The operation is insecure.";
  Open();
  // The default of -1 cannot be mistaken for the stored 9. That 9 is also why a failed read must
  // block saving: a save would overwrite values the session never saw.
  EXPECT_EQ(store->GetInt("Gold", -1), -1);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot open the store (SecurityError"), 1);
  page->failGet.clear();  // even if reading works again later, this session writes nothing
  store->SetInt("Gold", 1);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(page->sets, 0);
  Open();
  EXPECT_EQ(store->GetInt("Gold"), 9);
}

TEST_F(WebStoragePrefsBackendTest, FailedWriteKeepsThePreviousSaveAndIsRetried) {
  Open();
  store->SetInt("Gold", 1);
  ASSERT_TRUE(store->Save());
  // A copy, because Item returns a reference into the page that would show a later write.
  const std::string first = Item();

  page->failSet = "QuotaExceededError: the quota has been exceeded.";
  store->SetInt("Gold", 2);
  EXPECT_FALSE(store->Save());
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(log.Count(LogLevel::Error, "commit failed (QuotaExceededError"), 1);
  EXPECT_EQ(Item(), first);

  page->failSet.clear();
  // The failed saves left the change pending: the store holds 2 while the page holds 1, and this
  // save writes the 2 without another SetInt.
  EXPECT_TRUE(store->Save());
  Open();
  EXPECT_EQ(store->GetInt("Gold"), 2);
}

TEST_F(WebStoragePrefsBackendTest, RefusesWhatTheBrowserCouldNotKeep) {
  Open();
  const std::string bigText(WebStoragePrefsBackend::kMaxTextBytes + 1, 'x');
  const std::string fullText(WebStoragePrefsBackend::kMaxTextBytes, 'x');
  EXPECT_FALSE(store->SetString(std::string(WebStoragePrefsBackend::kMaxKeyBytes + 1, 'k'), "v"));
  EXPECT_TRUE(store->SetString(std::string(WebStoragePrefsBackend::kMaxKeyBytes, 'k'), "v"));
  // A key becomes a JSON member name, which has no base64 form as values do, so bytes that are not
  // UTF-8 are refused.
  EXPECT_FALSE(store->SetInt("\xff key", 1));
  EXPECT_FALSE(store->SetString("big", bigText));
  EXPECT_TRUE(store->SetString("a", fullText));
  EXPECT_TRUE(store->SetString("b", fullText));
  // Room is counted as values are set, before any save. Two texts of full length fit and a third
  // does not, until b shrinks to 5 bytes.
  EXPECT_FALSE(store->SetString("c", fullText)) << "three of them pass the store's limit";
  EXPECT_TRUE(store->SetString("b", "small")) << "replacing a value frees its room";
  EXPECT_TRUE(store->SetString("c", fullText));
  EXPECT_FALSE(store->HasKey("big"));
  // Four calls were refused: the long key, the key that is not UTF-8, the big text and the first
  // try at c.
  EXPECT_GE(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 4);
  ASSERT_TRUE(store->Save());
  // This measures the text really written, so the room counted above must also cover keys, quotes
  // and braces.
  EXPECT_LE(Item().size(), WebStoragePrefsBackend::kMaxStoreBytes);
}

}  // namespace
}  // namespace engine
