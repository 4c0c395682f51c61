/*
 * Runs the same tests over three event stores, one in memory, one in SQLite and one in browser
 * storage, and then tests what is particular to the last two. A shared test gets its store from
 * Relaunch, which destroys a durable store and builds it again over the same folder, so that
 * whatever is found afterwards was read back from disk. The memory store is kept as it is and must
 * pass the same checks. The separate tests cover refused writes, unreadable or newer data, and a
 * database file shared with the saves.
 */
#include "engine/outbox/EventOutbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/outbox/MemoryEventOutbox.h"
#include "engine/outbox/SqliteEventOutbox.h"
#include "engine/outbox/WebStorageEventOutbox.h"
#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

// The outbox passes the callback the number it has chosen, so the stored JSON shows which number
// the event got. An empty result means that the event was refused.
std::optional<int64_t> Add(EventOutbox& outbox, int64_t timeMs = 1000) {
  return outbox.Append(timeMs, [](int64_t seq) { return "{\"seq\":" + std::to_string(seq) + "}"; });
}

std::vector<int64_t> Seqs(const std::vector<OutboxEvent>& events) {
  std::vector<int64_t> out;
  for (const OutboxEvent& e : events) out.push_back(e.seq);
  return out;
}

/// A browser's storage whose items are files in a folder, so that they outlive one outbox as
/// a page's items outlive a visit. Writes fail while `failWrites` is set.
class FolderStorage final : public WebStoragePrefsBackend::Storage {
 public:
  explicit FolderStorage(std::filesystem::path dir) : dir_(std::move(dir)) {}
  bool Get(const std::string& key, std::optional<std::string>& text, std::string&) override {
    // A missing file leaves `text` empty and still counts as a successful read, so a first visit
    // is not an error.
    if (std::filesystem::exists(dir_ / key)) text = prefs_test::ReadBytes(dir_ / key);
    return true;
  }
  bool Set(const std::string& key, const std::string& text, std::string& error) override {
    if (failWrites) {
      error = "QuotaExceededError: the quota has been exceeded";
      return false;
    }
    prefs_test::WriteBytes(dir_ / key, text);
    return true;
  }
  // Static because the outbox owns its storage and a test cannot reach the instance. Every
  // instance shares it, so a test that sets it must set it back, or later writes in the same
  // process fail too.
  static inline bool failWrites = false;

 private:
  std::filesystem::path dir_;
};

/// One kind of outbox: how it is made over a folder, and whether a relaunch makes it again
/// from what it kept (a memory outbox is simply kept).
struct Kind {
  const char* name;
  std::function<std::unique_ptr<EventOutbox>(const std::filesystem::path& dir)> open;
  bool durable;
};

std::vector<Kind> Kinds() {
  return {
      {"memory", [](const std::filesystem::path&) { return std::make_unique<MemoryEventOutbox>(); },
       false},
      {"sqlite",
       [](const std::filesystem::path& dir) {
         // The outbox is built before `saves` is destroyed at the end of the lambda, and from then
         // on it works without the saves' object.
         SqlitePrefsBackend saves(dir);  // the saves' store comes first and owns the file
         return std::make_unique<SqliteEventOutbox>(dir);
       },
       true},
      {"web",
       [](const std::filesystem::path& dir) {
         return std::make_unique<WebStorageEventOutbox>(std::make_unique<FolderStorage>(dir));
       },
       true},
  };
}

class EventOutboxTest : public ::testing::TestWithParam<Kind> {
 protected:
  /// The outbox as the next launch finds it.
  EventOutbox& Relaunch() {
    if (!held_ || GetParam().durable) {
      // The old store must be gone before the next one opens; assigning directly would build the
      // new one while the old one still existed. References from an earlier Relaunch dangle after
      // this for a durable kind, so the tests fetch the outbox again.
      held_.reset();
      held_ = GetParam().open(folder_.path());
    }
    return *held_;
  }

  // Declared before `held_` so that it is destroyed after it, and the store closes while its
  // folder object still exists.
  prefs_test::TestFolder folder_;
  std::unique_ptr<EventOutbox> held_;
};

TEST_P(EventOutboxTest, SequenceNumbersGoOnAcrossRelaunchesAcknowledgementsAndClearing) {
  std::string install;
  {
    EventOutbox* outbox = &Relaunch();
    install = outbox->InstallId();
    EXPECT_EQ(install.size(), 32u);
    EXPECT_EQ(Add(*outbox), 1);
    EXPECT_EQ(Add(*outbox), 2);
    std::optional<OutboxBatch> batch = outbox->NextBatch(10);
    ASSERT_TRUE(batch);
    // The batch held events 1 and 2, so acknowledging it empties the outbox.
    EXPECT_TRUE(outbox->Acknowledge(batch->id));
    EXPECT_EQ(outbox->Count(), 0u);
    EXPECT_EQ(Add(*outbox), 3);  // an empty outbox does not start again from 1
  }
  EventOutbox* outbox = &Relaunch();
  EXPECT_EQ(outbox->InstallId(), install);
  EXPECT_EQ(Seqs(outbox->Events()), std::vector<int64_t>{3});
  EXPECT_TRUE(outbox->Clear());
  // Clearing removes event 3 but not the memory of its number, so the next one is 4.
  EXPECT_EQ(Add(*outbox), 4);
  EXPECT_EQ(outbox->Events()[0].json, R"({"seq":4})");
}

TEST_P(EventOutboxTest, ABatchIsSentAgainWithTheSameIdAndEventsUntilAcknowledged) {
  std::string firstId;
  {
    EventOutbox* outbox = &Relaunch();
    for (int i = 0; i < 5; ++i) Add(*outbox);
    std::optional<OutboxBatch> batch = outbox->NextBatch(3);
    ASSERT_TRUE(batch);
    firstId = batch->id;
    // A batch's id is made from the install id and the number of its first event: 1 here, and 4
    // for the batch that follows events 1 to 3.
    EXPECT_EQ(firstId, OutboxBatchId(outbox->InstallId(), 1));
    EXPECT_EQ(Seqs(batch->events), (std::vector<int64_t>{1, 2, 3}));
    Add(*outbox);  // a new event does not join a batch already named
    EXPECT_EQ(Seqs(outbox->NextBatch(10)->events), (std::vector<int64_t>{1, 2, 3}));
  }
  EventOutbox* outbox = &Relaunch();  // the acknowledgement never came
  std::optional<OutboxBatch> again = outbox->NextBatch(10);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, firstId);
  EXPECT_EQ(Seqs(again->events), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_TRUE(outbox->Acknowledge("someone-else-1"));  // not ours: nothing removed
  // True from Acknowledge does not mean that anything was removed: all six events, the first five
  // and the later one, are still there.
  EXPECT_EQ(outbox->Count(), 6u);
  EXPECT_TRUE(outbox->Acknowledge(firstId));
  std::optional<OutboxBatch> next = outbox->NextBatch(10);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, OutboxBatchId(outbox->InstallId(), 4));
  EXPECT_EQ(Seqs(next->events), (std::vector<int64_t>{4, 5, 6}));
  EXPECT_TRUE(outbox->Acknowledge(next->id));
  EXPECT_FALSE(outbox->NextBatch(10));
}

TEST_P(EventOutboxTest, TrimDropsTheOldestOverTheCountAndThoseTooOld) {
  EventOutbox* outbox = &Relaunch();
  // The product is 86,400,000, which fits in an int before it is widened.
  const int64_t day = 24 * 3600 * 1000;
  for (int64_t t : {0 * day, 1 * day, 5 * day, 6 * day, 7 * day, 8 * day}) Add(*outbox, t);
  // At most 3 events, at most 4 days old. Seen from day 9, the events of days 0 and 1 are 9 and 8
  // days old; the four left are one over the count, so number 3 goes and 4, 5 and 6 stay.
  const OutboxLimits limits{3, 4 * day};
  EXPECT_EQ(outbox->Trim(limits, 9 * day), 3u);  // days 0 and 1 too old, then day 5 over 3
  EXPECT_EQ(Seqs(outbox->Events()), (std::vector<int64_t>{4, 5, 6}));
  EXPECT_EQ(outbox->Trim(limits, 9 * day), 0u);
}

// The kind's name becomes the end of each test's name, so it must be unique and made of characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, EventOutboxTest, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebStorageEventOutbox, AWriteTheBrowserRefusesChangesNothing) {
  prefs_test::TestFolder folder;
  WebStorageEventOutbox outbox(std::make_unique<FolderStorage>(folder.path()));
  ASSERT_EQ(Add(outbox), 1);
  LogCapture log;
  FolderStorage::failWrites = true;
  EXPECT_FALSE(Add(outbox));
  // Event 1 is waiting, so the empty result comes from the refused write and not from an empty
  // queue.
  EXPECT_FALSE(outbox.NextBatch(5));
  FolderStorage::failWrites = false;
  // Two calls were refused, the append and the batch, but the error is logged once.
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot keep the outbox (QuotaExceededError"), 1);
  EXPECT_EQ(Add(outbox), 2);  // the refused event did not use its number up
  // A second outbox over the same folder reads what was really stored, not what the first one
  // holds in memory.
  EXPECT_EQ(Seqs(WebStorageEventOutbox(std::make_unique<FolderStorage>(folder.path())).Events()),
            (std::vector<int64_t>{1, 2}));
}

TEST(WebStorageEventOutbox, AnUnreadableItemStartsAfreshAndANewerOneIsLeftAlone) {
  struct Case {
    const char* text;
    // True when the item must keep its bytes, which also means that the outbox must refuse new
    // events, since storing one would overwrite it.
    bool keptAsItIs;
    const char* logged;
  };
  for (const Case& c : {Case{"{not json", false, "the outbox is unreadable"},
                        Case{R"({"format":1,"installId":"x","nextSeq":"2","events":[]})", false,
                             "the outbox is unreadable"},
                        Case{R"({"format":9,"events":"whatever"})", true, "newer version"}}) {
    prefs_test::TestFolder folder;
    const std::filesystem::path item = folder.path() / WebStorageEventOutbox::kDefaultKey;
    prefs_test::WriteBytes(item, c.text);
    // Capture starts before the outbox is built, because the constructor is what reads the item
    // and logs the problem.
    LogCapture log;
    WebStorageEventOutbox outbox(std::make_unique<FolderStorage>(folder.path()));
    EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1) << c.text;
    EXPECT_EQ(Add(outbox).has_value(), !c.keptAsItIs) << c.text;
    // Compared after the append: a fresh start has by then replaced the bad text, while a newer
    // item must still be byte for byte the same.
    EXPECT_EQ(prefs_test::ReadBytes(item) == c.text, c.keptAsItIs) << c.text;
  }
}

TEST(SqliteEventOutbox, LeavesAFileThatIsNotTheSavesStoreAlone) {
  prefs_test::TestFolder folder;
  const std::string bytes = "not a database at all";
  prefs_test::WriteBytes(folder.path() / "prefs.sqlite", bytes);
  // The file first holds foreign bytes and is then missing. The outbox must stay closed both
  // times, neither changing the file nor creating one.
  for (const bool present : {true, false}) {
    if (!present) std::filesystem::remove(folder.path() / "prefs.sqlite");
    LogCapture log;
    SqliteEventOutbox outbox(folder.path());
    EXPECT_FALSE(outbox.IsOpen());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot open the outbox"), 1);
    EXPECT_FALSE(Add(outbox));
    EXPECT_EQ(std::filesystem::exists(folder.path() / "prefs.sqlite"), present);
    if (present) {
      EXPECT_EQ(prefs_test::ReadBytes(folder.path() / "prefs.sqlite"), bytes);
    }
  }
}

TEST(SqliteEventOutbox, SharesTheSavesFileWithoutTouchingTheSaves) {
  prefs_test::TestFolder folder;
  {
    SqlitePrefsBackend saves(folder.path());
    ASSERT_TRUE(saves.Commit({{"Gold", int32_t{120}}, {"Name", std::string("Ann")}}));
    SqliteEventOutbox outbox(folder.path());
    ASSERT_TRUE(outbox.IsOpen());
    ASSERT_TRUE(Add(outbox));
    ASSERT_TRUE(saves.Commit({{"Gold", int32_t{130}}}));  // saves go on beside the outbox
    ASSERT_TRUE(Add(outbox));
  }
  LogCapture log;
  SqlitePrefsBackend saves(folder.path());
  // Name is gone because the second commit left it out: a commit replaces the whole set. The
  // outbox's own data must not show up among the saves either.
  EXPECT_EQ(saves.Load(), (std::map<std::string, PrefValue>{{"Gold", int32_t{130}}}));
  EXPECT_EQ(SqliteEventOutbox(folder.path()).Count(), 2u);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace engine
