/*
 * Exercises the chat store through its public calls and checks two results: the threads it holds
 * in memory, and the JSON summary it keeps in shared defaults for the widgets. A message is either
 * delivered (`State::sent`) or local (`sending` or `failed`), and much of the expected behaviour
 * turns on that split. Googletest builds a new fixture object for each test, so `chat` starts out
 * fresh; the summary tests plant their stored text after it has been constructed.
 */
#include "stores/meetup_chat_store.h"

#include "platform/observation/testing/notification_counter.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;
using State = ChatMessage::State;

// Braced initialisers are evaluated left to right, so the sender is built from `body` before the
// next one moves it away. With "second" the sender becomes "u-second". Delivered messages carry a
// cursor; local ones have none.
ChatMessage message(std::string id, double at, State state = State::sent, std::string body = "hi") {
  return ChatMessage{std::move(id),   "u-" + body,
                     std::move(body), Date{at},
                     state,           state == State::sent ? std::optional<std::string>("cursor") : std::nullopt};
}

// `at` throws for a meetup without a thread, so a lost thread fails the test instead of passing as
// an empty list.
std::vector<std::string> idsIn(const MeetupChatStore& chat, const std::string& meetupID) {
  std::vector<std::string> ids;
  for (const ChatMessage& each : chat.threads().at(meetupID)) ids.push_back(each.id);
  return ids;
}

class MeetupChatStoreTest : public StoreTest {
protected:
  MeetupChatStore chat;
};

TEST_F(MeetupChatStoreTest, ANewPageReplacesDeliveredMessagesAndKeepsLocalOnes) {
  chat.replacePage("m", {message("old", 10)}, OlderMessages::mayExist);
  chat.append("m", message("tmp-1", 25, State::failed));
  chat.append("m", message("tmp-2", 5, State::sending));
  // The delivered "old" goes, the two local messages stay, and all are ordered by time: 5, 20, 20,
  // 25, 30. The tie at 20 comes out as "a" before "c".
  chat.replacePage("m", {message("b", 30), message("a", 20), message("c", 20)}, OlderMessages::none);
  EXPECT_EQ(idsIn(chat, "m"), (std::vector<std::string>{"tmp-2", "a", "c", "tmp-1", "b"}));
  EXPECT_TRUE(chat.loaded().contains("m"));
  EXPECT_FALSE(chat.hasOlder().contains("m"));

  // The repeated "a" has a different body, which shows the copy that was kept. The thread now
  // begins "older", "tmp-2", "a", hence index 2 below.
  chat.prependOlder("m", {message("older", 1), message("a", 20, State::sent, "copy")}, OlderMessages::mayExist);
  EXPECT_EQ(idsIn(chat, "m").front(), "older");
  EXPECT_EQ(chat.threads().at("m")[2].body, "hi");  // the held copy is never replaced
  EXPECT_TRUE(chat.hasOlder().contains("m"));
}

TEST_F(MeetupChatStoreTest, MergeAddsOnlyIdsNotHeldBeforeTheCall) {
  chat.merge("m", {message("a", 1)});
  // "a" was held before this call and is skipped. Both copies of "n" are added, because the second
  // is not checked against the first. Merging also leaves the thread unmarked as loaded.
  chat.merge("m", {message("a", 1), message("n", 2), message("n", 2)});
  EXPECT_EQ(idsIn(chat, "m"), (std::vector<std::string>{"a", "n", "n"}));
  EXPECT_FALSE(chat.loaded().contains("m"));
}

TEST_F(MeetupChatStoreTest, ConfirmCoversEveryOrderOfArrival) {
  const struct {
    std::vector<ChatMessage> thread;
    std::vector<std::string> expected;
  } cases[] = {
      {{message("tmp", 5, State::sending)}, {"srv"}},                     // replaced in place
      {{message("tmp", 5, State::sending), message("srv", 6)}, {"srv"}},  // copy came by realtime first
      {{message("x", 1)}, {"x", "srv"}},                                  // local one removed meanwhile
      {{message("srv", 6), message("x", 7)}, {"srv", "x"}},               // nothing to do
  };
  for (const auto& each : cases) {
    // Starts each case from nothing, so an earlier "srv" cannot influence the next confirmation.
    chat.clear();
    chat.setThreads({{"m", each.thread}});
    chat.confirm("m", "tmp", message("srv", 6));
    EXPECT_EQ(idsIn(chat, "m"), each.expected);
  }
}

TEST_F(MeetupChatStoreTest, StateChangesAndRemovalsOnUnknownMessagesDoNothing) {
  chat.append("m", message("tmp", 5, State::sending));
  NotificationCounter counter([&] { chat.threads(); });
  chat.markFailed("m", "tmp");
  EXPECT_EQ(chat.threads().at("m")[0].state, State::failed);
  chat.setState("m", "unknown", State::sent);
  chat.setState("other", "tmp", State::sent);
  // The single notification belongs to `markFailed`; an unknown message and an unknown meetup add
  // none.
  EXPECT_EQ(counter.count, 1);
  chat.remove("m", "tmp");
  // Removing the last message leaves an empty thread behind, whereas removing from an unknown
  // meetup must not create one.
  EXPECT_TRUE(chat.threads().at("m").empty());
  chat.remove("none", "tmp");
  EXPECT_FALSE(chat.threads().contains("none"));
}

TEST_F(MeetupChatStoreTest, UnreadCountsLeaveOutTheOpenChat) {
  chat.setOpenMeetup("c");
  chat.setUnread({{"a", 2}, {"b", 0}, {"c", 5}});
  // The zero for "b" and the count of the open chat "c" are both dropped. Two bumps of "d" then
  // bring the total to 2 + 2 = 4.
  EXPECT_EQ(chat.unread(), (MeetupChatStore::Counts{{"a", 2}}));
  chat.bumpUnread("d");
  chat.bumpUnread("d");
  EXPECT_EQ(chat.totalUnread(), 4);
  chat.clearUnread("a");
  chat.clearUnread("missing");
  EXPECT_EQ(chat.unread(), (MeetupChatStore::Counts{{"d", 2}}));
}

TEST_F(MeetupChatStoreTest, SummaryKeepsTheLastDeliveredMessageForTheWidgets) {
  store("quorvel.chatsummary.v1", R"({"old":{"unread":3,"lastBody":"bye","lastSender":"u9","lastAt":100}})");
  chat.replacePage("m", {message("a", 200, State::sent, "first"), message("b", 300, State::sent, "second")},
                   OlderMessages::none);
  chat.append("m", message("tmp", 400, State::sending, "draft"));
  chat.bumpUnread("only-count");
  // "m" ends with the message at 300, as the draft at 400 is not delivered. "old" has no count in
  // the store, so its 3 becomes 0 while its last message stays. "only-count" has no known message
  // and gets just a number.
  EXPECT_EQ(*stored("quorvel.chatsummary.v1"), Json::parse(R"({
    "m": {"unread": 0, "lastBody": "second", "lastSender": "u-second", "lastAt": 300},
    "old": {"unread": 0, "lastBody": "bye", "lastSender": "u9", "lastAt": 100},
    "only-count": {"unread": 1}})"));

  // A thread of local messages only keeps the stored last message.
  chat.setThreads({{"m", {message("tmp", 500, State::failed)}}});
  EXPECT_EQ((*stored("quorvel.chatsummary.v1"))["m"]["lastBody"], "second");
}

TEST_F(MeetupChatStoreTest, AnUnchangedSummaryIsNotWritten) {
  chat.replacePage("m", {message("a", 200)}, OlderMessages::none);
  // This text holds the values the store would summarise itself. Neither an unsent message nor
  // clearing a zero count changes them, so the text must survive untouched.
  sharedDefaults().setData("quorvel.chatsummary.v1",
                           R"({"m":{"unread":0,"lastBody":"hi","lastSender":"u-hi","lastAt":200}})");
  // Taken after the setup, so the final comparison shows that the two calls below schedule nothing
  // more on the clock.
  const std::size_t reloadsBefore = clock->pendingCount();
  chat.append("m", message("tmp", 300, State::sending));
  chat.clearUnread("m");
  EXPECT_EQ(sharedDefaults().data("quorvel.chatsummary.v1"),
            R"({"m":{"unread":0,"lastBody":"hi","lastSender":"u-hi","lastAt":200}})");
  EXPECT_EQ(clock->pendingCount(), reloadsBefore);
}

TEST_F(MeetupChatStoreTest, AnUnreadableSummaryCountsAsEmpty) {
  // An entry without "unread" makes the summary unreadable, so its last body must not reappear in
  // what is written next.
  store("quorvel.chatsummary.v1", R"({"m":{"lastBody":"no count"}})");
  chat.bumpUnread("m");
  EXPECT_EQ(*stored("quorvel.chatsummary.v1"), Json::parse(R"({"m":{"unread":1}})"));
}

TEST_F(MeetupChatStoreTest, ClearEmptiesEverythingAndRemovesTheSummary) {
  chat.replacePage("m", {message("a", 1)}, OlderMessages::mayExist);
  chat.bumpUnread("m");
  chat.setOpenMeetup("m");
  chat.clear();
  EXPECT_TRUE(chat.threads().empty());
  EXPECT_TRUE(chat.unread().empty());
  EXPECT_TRUE(chat.loaded().empty());
  EXPECT_TRUE(chat.hasOlder().empty());
  EXPECT_EQ(chat.openMeetup(), std::nullopt);
  // The key itself has to be gone; a stored empty object would fail here.
  EXPECT_FALSE(sharedDefaults().data("quorvel.chatsummary.v1").has_value());
}

}  // namespace
}  // namespace quorvel
