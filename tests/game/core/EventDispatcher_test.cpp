/*
 * Checks the event bus: who is called by a post, in what order, and what happens when listeners
 * fail or change the list while it is being walked. Most tests register listeners that append a
 * name to the shared calls list, post an event and compare the list. A post serves the listeners
 * present when it began, and a failing one is logged and removed without stopping the rest. Many
 * tests post twice, since the second post shows what the first left behind.
 */
#include "game/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/EventDispatcherExtension.h"

namespace stackrunner {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Tests rely on finding the bus empty at their start, as several compare exact listener counts.
class EventDispatcherTest : public ::testing::Test {
 protected:
  EventDispatcher& Bus() { return *EventDispatcher::Instance(); }
  /// A listener that notes `name` when called.
  Listener Note(std::string name) {
    // Captures the fixture by pointer and the name by value, so the listener must not be called
    // once the fixture is gone.
    return [this, name](engine::Component*, const std::any&) { calls.push_back(name); };
  }

  engine::Engine engine;
  LogCapture log;
  std::vector<std::string> calls;
};

// How a listener can fail, and the message the bus reports for it.
struct Failure {
  const char* label;
  // A plain function pointer, so the lambdas in the table cannot capture. The fixture's list is
  // passed in instead.
  Listener (*make)(std::vector<std::string>& calls);
  const char* message;
};

const Failure kFailures[] = {
    {"throws std::exception",
     [](std::vector<std::string>& calls) -> Listener {
       // The reference is to the fixture's own list, which is still there after this maker has
       // returned.
       return [&calls](engine::Component*, const std::any&) {
         calls.push_back("B");
         throw std::runtime_error("boom");
       };
     },
     "boom"},
    {"throws a non-exception",
     [](std::vector<std::string>& calls) -> Listener {
       return [&calls](engine::Component*, const std::any&) {
         calls.push_back("B");
         // An int has no what() text to report, so the bus has to fall back on a general message.
         throw 42;
       };
     },
     "unknown error"},
    {"is missing", [](std::vector<std::string>&) { return Listener(); },
     "missing listener (an empty callback)"},
    {"is an empty function",
     [](std::vector<std::string>&) { return Listener(Listener::Callback()); },
     "missing listener (an empty callback)"},
};

TEST_F(EventDispatcherTest, FailingListenerIsLoggedTwiceAndRemovedWhileThePostGoesOn) {
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.label);
    // Removes the listeners that the previous row left on Win.
    Bus().ClearAllListener();
    calls.clear();
    log.Clear();
    Bus().RegisterListener(EventID::Win, Note("A"));
    Bus().RegisterListener(EventID::Win, f.make(calls));
    Bus().RegisterListener(EventID::Win, Note("C"));

    Bus().PostEvent(EventID::Win, nullptr);
    // Copied because calls is cleared before the second post.
    std::vector<std::string> firstPost = calls;
    // A throwing listener notes "B" before it throws. An empty one has no body to run, so only its
    // neighbours appear.
    if (std::string(f.label).starts_with("throws"))
      EXPECT_EQ(firstPost, (std::vector<std::string>{"A", "B", "C"}));
    else
      EXPECT_EQ(firstPost, (std::vector<std::string>{"A", "C"}));
    // The first error tells what went wrong, the second that the listener was removed and from
    // which event.
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_NE(log.Entries()[0].message.find(f.message), std::string::npos)
        << log.Entries()[0].message;
    EXPECT_EQ(
        log.Entries()[1].message,
        std::string("Remove listener at Win that cause the exception, message: ") + f.message);

    calls.clear();
    log.Clear();
    // The second post runs A and C without an error, which proves that the failing listener is
    // gone and its neighbours are not.
    Bus().PostEvent(EventID::Win, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST_F(EventDispatcherTest, ConsecutiveFailuresAreEachRemovedAndTheRestStillRun) {
  // Two failing listeners stand side by side. Removing the first moves the second into its place,
  // so a walk that stepped on regardless would skip "y" and leave it registered.
  Listener fails = [](engine::Component*, const std::any&) { throw std::runtime_error("x"); };
  Bus().RegisterListener(EventID::Lose, fails);
  Bus().RegisterListener(EventID::Lose, Listener([](engine::Component*, const std::any&) {
                           throw std::logic_error("y");
                         }));
  Bus().RegisterListener(EventID::Lose, Note("C"));
  Bus().PostEvent(EventID::Lose, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"C"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "Remove listener at Lose"), 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "message: y"), 1);
}

TEST_F(EventDispatcherTest, OnlyListenerFailingDropsTheEventsEntry) {
  Bus().RegisterListener(EventID::Lose, Note("kept"));
  Bus().RegisterListener(EventID::Win, Listener());
  ASSERT_EQ(Bus().ListenerCount(), 2);
  Bus().PostEvent(EventID::Win, nullptr);
  // The count is of events with listeners, so Win's entry must go along with its only listener,
  // while Lose keeps its own.
  EXPECT_EQ(Bus().ListenerCount(), 1);
}

TEST_F(EventDispatcherTest, ListenersRunInRegistrationOrderWithSenderAndParameter) {
  // Any component would do as sender; the test only compares its address.
  engine::Component* sender = engine::GameObject::Create("sender")->GetTransform();
  std::vector<std::string> seen;
  // any_cast throws if the stored type is not exactly bool. The bus would treat that as a failing
  // listener and the entry would be missing from seen.
  Bus().RegisterListener(EventID::ChangeUI, [&](engine::Component* s, const std::any& p) {
    seen.push_back(std::string("first:") + (s == sender ? "sender" : "?") + ":" +
                   (std::any_cast<bool>(p) ? "true" : "false"));
  });
  Bus().RegisterListener(EventID::ChangeUI,
                         [&](engine::Component*, const std::any&) { seen.push_back("second"); });
  Bus().RegisterListener(EventID::SetSkin, [&](engine::Component*, const std::any& p) {
    seen.push_back("skin:" + std::to_string(std::any_cast<int>(p)));
  });
  // A post without a parameter must arrive as an empty any, not as one holding a null.
  Bus().RegisterListener(EventID::Win, [&](engine::Component*, const std::any& p) {
    seen.push_back(p.has_value() ? "win:value" : "win:null");
  });
  EventDispatcherExtension::PostEvent(sender, EventID::ChangeUI, true);
  EventDispatcherExtension::PostEvent(sender, EventID::SetSkin, 3);
  EventDispatcherExtension::PostEvent(sender, EventID::Win);
  EXPECT_EQ(seen, (std::vector<std::string>{"first:sender:true", "second", "skin:3", "win:null"}));
}

TEST_F(EventDispatcherTest, SameListenerTwiceIsCalledTwiceAndRemoveEventTakesBoth) {
  Listener a = Note("A");
  EventDispatcherExtension::RegisterListener(nullptr, EventID::Win, a);
  // Registering does not look for duplicates: both copies are kept and both are called.
  EventDispatcherExtension::RegisterListener(nullptr, EventID::Win, a);
  EventDispatcherExtension::PostEvent(nullptr, EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
  // Drops the event's whole list, unlike RemoveListener, which takes a single copy.
  EventDispatcherExtension::_RemoveEvent(nullptr, EventID::Win);
  EventDispatcherExtension::PostEvent(nullptr, EventID::Win);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Bus().ListenerCount(), 0);
}

TEST_F(EventDispatcherTest, PostingAnEventWithoutListenersDoesNothing) {
  Bus().RegisterListener(EventID::Win, Note("A"));
  EventDispatcherExtension::PostEvent(nullptr, EventID::None);
  EventDispatcherExtension::PostEvent(nullptr, EventID::Lose, 5);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Entries().empty());
  // Posting must not create an entry for an event that has none, so Win is still the only one
  // counted.
  EXPECT_EQ(Bus().ListenerCount(), 1);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringAPostRunsFromTheNextPostOn) {
  Bus().RegisterListener(EventID::UpdateCoin, [this](engine::Component*, const std::any&) {
    calls.push_back("adder");
    // Appends to the list that is being walked. The post must survive the list growing and stop at
    // the length it started with.
    Bus().RegisterListener(EventID::UpdateCoin, Note("added"));
  });
  Bus().PostEvent(EventID::UpdateCoin, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  calls.clear();
  Bus().PostEvent(EventID::UpdateCoin, nullptr);
  // The adder ran again and appended a second "added", which waits for a third post, so the name
  // appears once here.
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "added"}));
}

TEST_F(EventDispatcherTest, ListenerAddedByAFailingListenerAlsoWaitsForTheNextPost) {
  // The failure lowers the count taken at the start, so the post still ends before the
  // listener appended meanwhile.
  Bus().RegisterListener(EventID::Win, [this](engine::Component*, const std::any&) {
    // The post starts with two listeners. This one appends a third and then fails, so the count
    // drops to one: B runs at index 0 and "added" at index 1 is not reached.
    Bus().RegisterListener(EventID::Win, Note("added"));
    throw std::runtime_error("after adding");
  });
  Bus().RegisterListener(EventID::Win, Note("B"));
  Bus().PostEvent(EventID::Win, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
  calls.clear();
  Bus().PostEvent(EventID::Win, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "added"}));
}

// The post has to keep hold of the list it began with, because its first listener drops the
// event's entry and the next registration puts a different list in its place.
TEST_F(EventDispatcherTest, RemovingTheEventDuringAPostStillCallsTheListenersItBeganWith) {
  Bus().RegisterListener(EventID::Win, [this](engine::Component* self, const std::any&) {
    calls.push_back("remover");
    EventDispatcherExtension::_RemoveEvent(self, EventID::Win);
    // A registration after the removal starts a new list that this post does not see.
    Bus().RegisterListener(EventID::Win, Note("new"));
  });
  Bus().RegisterListener(EventID::Win, Note("B"));
  Bus().RegisterListener(EventID::Win, Listener());  // fails after the entry was replaced
  Bus().PostEvent(EventID::Win, nullptr);
  // B still runs although its event was removed before its turn, and "new" does not.
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "B"}));
  // The failing listener left the old list; the new entry is untouched.
  ASSERT_EQ(Bus().ListenerCount(), 1);
  calls.clear();
  Bus().PostEvent(EventID::Win, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(EventDispatcherTest, ListenerCountCountsEventsNotListeners) {
  Bus().RegisterListener(EventID::Win, Note("a"));
  Bus().RegisterListener(EventID::Win, Note("b"));
  Bus().RegisterListener(EventID::Lose, Note("c"));
  EXPECT_EQ(Bus().ListenerCount(), 2);
  // Win had two listeners but one entry, so a single call takes the count from 2 to 1.
  Bus()._RemoveListener(EventID::Win);
  Bus()._RemoveListener(EventID::Win);  // nothing left to drop
  EXPECT_EQ(Bus().ListenerCount(), 1);
  Bus().ClearAllListener();
  EXPECT_EQ(Bus().ListenerCount(), 0);
}

TEST_F(EventDispatcherTest, RemoveListenerTakesTheFirstCopyOfThatListenerOnly) {
  // Copies of one Listener count as the same listener, so the original can be used later to remove
  // a registered copy.
  Listener a = Note("A");
  Listener lookalike = Note("A");  // same code, another identity
  Bus().RegisterListener(EventID::Win, a);
  Bus().RegisterListener(EventID::Win, Note("B"));
  Bus().RegisterListener(EventID::Win, a);
  // Removes nothing, since equal behaviour is not enough. The list stays A, B, A until the later
  // call takes the first A and leaves B, A.
  Bus().RemoveListener(EventID::Win, lookalike);
  Bus().RemoveListener(EventID::Lose, a);  // no entry: nothing
  Bus().RemoveListener(EventID::Win, a);
  Bus().PostEvent(EventID::Win, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));

  Listener only = Note("only");
  Bus().RegisterListener(EventID::Lose, only);
  Bus().RemoveListener(EventID::Lose, only);
  EXPECT_EQ(Bus().ListenerCount(), 1);  // Lose lost its entry with its last listener
}

// The numbers run from 0 to 17 without a gap. Inserting or reordering an entry shifts those after
// it and fails here, as does a changed name.
TEST(EventIDTest, ValuesAndNamesAreFixed) {
  struct Case {
    EventID id;
    int value;
    const char* name;
  };
  const Case cases[] = {
      {EventID::None, 0, "None"},
      {EventID::AddCube, 1, "AddCube"},
      {EventID::Lose, 2, "Lose"},
      {EventID::Win, 3, "Win"},
      {EventID::UpdateUIGamePlay, 4, "UpdateUIGamePlay"},
      {EventID::UpdateCoin, 5, "UpdateCoin"},
      {EventID::CheckPoint, 6, "CheckPoint"},
      {EventID::UpdateInfoMap, 7, "UpdateInfoMap"},
      {EventID::RePlay, 8, "RePlay"},
      {EventID::ShowRevival, 9, "ShowRevival"},
      {EventID::Revival, 10, "Revival"},
      {EventID::ChangeUI, 11, "ChangeUI"},
      {EventID::BackHome, 12, "BackHome"},
      {EventID::ShowRate, 13, "ShowRate"},
      {EventID::ShowTutAddcube, 14, "ShowTutAddcube"},
      {EventID::ShowTutShootBall, 15, "ShowTutShootBall"},
      {EventID::ShootBall, 16, "ShootBall"},
      {EventID::SetSkin, 17, "SetSkin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.id), c.value) << c.name;
    EXPECT_STREQ(ToString(c.id), c.name);
  }
  // A value outside the enum is given as its number in text.
  EXPECT_STREQ(ToString(static_cast<EventID>(99)), "99");
}

}  // namespace
}  // namespace stackrunner
