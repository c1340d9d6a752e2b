// The meetup chat on the device: pages and their older-pages mark, the optimistic
// bubble and every reply to a send, retries, and the rows of the live channel, which
// meet the send replies without doubling a message.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/model/testing/app_model_fixture.h"
#include "backend/meetup_chat_records.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "stores/chat_message.h"
#include "stores/meetup_chat_store.h"

namespace quorvel {
namespace {

using ChatActionsTest = AppModelTest;

// Left in mixed form with the UUID-like ids on purpose of contrast: replies and live rows name
// this chat by exactly this text, and requests carry it unchanged as p_meetup.
constexpr std::string_view chatID = "m-1";
// Has to be the id signedInModel signs in with: the tests compare a bubble's senderID with it and
// expect rows sent under it not to raise an unread count.
const std::string me = "5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f";

// Pads the number to twelve digits, so 7 gives an id ending in 000000000007. The text is 36
// characters, which with its terminator fits the 40-byte buffer.
std::string messageID(int number) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", number);
  return text;
}

// The number sets the id, the body and the minute, so 7 is "Hi 7" at 10:07. Numbers from 0 to 59
// give two-digit minutes that rise with the number. The default sender is in upper case, unlike
// the one of liveRow.
std::string messageJson(int number, const std::string& sender = "AAAAAAAA-0000-4000-8000-000000000001") {
  return R"({"id":")" + messageID(number) + R"(","sender_id":")" + sender + R"(","body":"Hi )" +
         std::to_string(number) + R"(","created_at":"2025-03-10T10:)" + (number < 10 ? "0" : "") +
         std::to_string(number % 60) + R"(:00.123456+00:00"})";
}

// Rows run from 1 to count, oldest first, and a count of 0 gives an empty array. Two pages of
// different length share their first ids: page(5) after page(2) brings three new messages, and
// page(39) after page(40) brings none.
std::string page(int count) {
  std::string rows = "[";
  for (int number = 1; number <= count; ++number) rows += (number > 1 ? "," : "") + messageJson(number);
  return rows + "]";
}

// Takes its id from the same scheme as messageJson, so a live row and a reply with one number are
// the same message. Its time of 11:00 lies after the minutes messageJson gives.
MeetupMessageRow liveRow(int number, std::string sender = "aaaaaaaa-0000-4000-8000-000000000001") {
  return MeetupMessageRow{
      .id = messageID(number), .senderID = std::move(sender), .body = "live", .createdAt = "2025-03-10T11:00:00Z"};
}

// at() needs a thread for the chat, so a test calls this only after a page, a send or setThreads
// has made one. The result refers into the model: copy a message out before an action that may
// replace it.
const std::vector<ChatMessage>& thread(AppModel& model) { return model.chat.threads().at(std::string(chatID)); }

TEST_F(ChatActionsTest, AFullFirstPageMarksOlderMessagesAndOpeningClearsTheCount) {
  ScriptedService service;
  model = signedInModel(service);
  // Raised by hand before opening, so that the empty unread counts below are the work of openChat.
  model->chat.bumpUnread(std::string(chatID));
  // Forty rows equal the p_limit of the request. A page that comes back full is what sets the
  // older-pages mark; one row fewer clears it further down.
  service.reply("/rest/v1/rpc/list_meetup_messages", page(40));
  runTask(model->openChat(std::string(chatID)));
  EXPECT_EQ(model->chat.openMeetup(), std::string(chatID));
  EXPECT_TRUE(model->chat.unread().empty());
  EXPECT_EQ(thread(*model).size(), 40u);
  EXPECT_EQ(thread(*model).front().cursor, "2025-03-10T10:01:00.123456+00:00") << "the backend's text";
  // The date holds milliseconds, .123, while the backend sent .123456. The cursor therefore keeps
  // the text itself, and that text goes back as p_before with all six digits.
  EXPECT_EQ(thread(*model).front().createdAt, Date::fromUnixSeconds(1741600860.123));
  EXPECT_TRUE(model->chat.hasOlder().contains(std::string(chatID)));
  EXPECT_EQ(service.countTo("/rest/v1/rpc/mark_meetup_read"), 1);
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/list_meetup_messages").front(), R"({"p_meetup":"m-1","p_limit":40})");

  // These 39 rows repeat ids the chat already holds, so the thread stays at 40 messages while the
  // short page clears the mark.
  service.reply("/rest/v1/rpc/list_meetup_messages", page(39));
  runTask(model->loadOlderMessages(std::string(chatID)));
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/list_meetup_messages").back(),
            R"({"p_meetup":"m-1","p_before":"2025-03-10T10:01:00.123456+00:00","p_limit":40})");
  EXPECT_FALSE(model->chat.hasOlder().contains(std::string(chatID))) << "39 rows reach the start";
  // With the mark gone this call returns without a request, so the count stays at two: the first
  // page and one older page.
  runTask(model->loadOlderMessages(std::string(chatID)));
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_meetup_messages"), 2) << "no older pages left";

  service.reply("/rest/v1/rpc/list_meetup_messages", "{}", 500);
  runTask(model->openChat(std::string(chatID)));
  EXPECT_EQ(thread(*model).size(), 40u) << "a failed page leaves the chat";
  EXPECT_EQ(service.countTo("/rest/v1/rpc/mark_meetup_read"), 2) << "the read mark is still sent";
}

// The chat says that older pages may exist, yet its single message is a local bubble. The count of
// 0 shows that such a message does not serve as the starting point of an older page.
TEST_F(ChatActionsTest, OlderPagesAreAskedForOnlyBeforeAConfirmedMessage) {
  ScriptedService service;
  model = signedInModel(service);
  service.reply("/rest/v1/rpc/list_meetup_messages", "[]");
  // The 500 leaves the bubble in the thread as a failed message, which is the local message the
  // rest of the test needs.
  service.reply("/rest/v1/rpc/send_meetup_message", "{}", 500);
  runTask(model->sendChatMessage(std::string(chatID), "one"));
  // Sets mayExist explicitly; with none, loadOlderMessages would stop at the mark and the check of
  // the message would not be reached.
  model->chat.replacePage(std::string(chatID), {}, OlderMessages::mayExist);
  ASSERT_EQ(thread(*model).size(), 1u) << "a local message outlives a page without it";
  runTask(model->loadOlderMessages(std::string(chatID)));
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_meetup_messages"), 0);
}

TEST_F(ChatActionsTest, ASentTextShowsAtOnceAndEachReplyDecidesWhatBecomesOfIt) {
  ScriptedService service;
  model = signedInModel(service);
  // An empty page counts as loaded. Without it the live row below would only be counted and not
  // stored, and thread() would find no entry.
  model->chat.replacePage(std::string(chatID), {}, OlderMessages::none);

  runTask(model->sendChatMessage(std::string(chatID), " \n\t "));
  EXPECT_TRUE(thread(*model).empty()) << "only blanks: nothing";
  EXPECT_EQ(service.countTo("/rest/v1/rpc/send_meetup_message"), 0);

  // The live copy of the message arrives before the send's reply.
  model->receiveChatMessage(liveRow(7, me), std::string(chatID));
  // The reply carries id 7 like the live row already stored, so confirming the bubble has to merge
  // with that row instead of adding a second one.
  service.reply("/rest/v1/rpc/send_meetup_message", R"({"status":"sent","message":)" + messageJson(7, me) + "}");
  std::vector<ChatMessage> bubbles;  // the local messages the chat's observers saw
  // The read of threads() between the scope's start and its end is what the watch then follows.
  // The subscriptions stay in a variable so that they last through the send.
  TrackingScope scope;
  model->chat.threads();
  scope.end();
  const std::vector<Subscription> watching = scope.watch([&] {
    // The live row with id 7 is in the thread too; the tmp- prefix picks out the bubble.
    for (const ChatMessage& message : thread(*model))
      if (message.id.starts_with("tmp-")) bubbles.push_back(message);
  });
  runTask(model->sendChatMessage(std::string(chatID), "  See you there \n"));
  ASSERT_FALSE(bubbles.empty()) << "shown before the backend answered";
  // The first bubble seen is the one from before the reply, so its state has to be sending. It is
  // a copy, since the thread no longer holds it by now.
  const ChatMessage local = bubbles.front();
  EXPECT_EQ(local.body, "See you there");
  EXPECT_EQ(local.state, ChatMessage::State::sending);
  EXPECT_EQ(local.senderID, me);
  // Four characters of "tmp-" and 36 of the UUID.
  EXPECT_EQ(local.id.size(), 40u);
  // Upper-casing what follows the prefix must change nothing, which shows that the UUID part has
  // no lower-case letters.
  EXPECT_EQ(local.id, "tmp-" + text::uppercased(local.id.substr(4))) << "the UUID as generated";
  ASSERT_EQ(thread(*model).size(), 1u) << "one confirmed copy";
  EXPECT_EQ(thread(*model).front().id, messageID(7));
  EXPECT_EQ(thread(*model).front().state, ChatMessage::State::sent);
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/send_meetup_message").front(),
            R"({"p_meetup":"m-1","p_body":"See you there"})");

  // One reply to a send and what it leaves behind. An empty toast means that none may show.
  struct Case {
    std::string reply;
    bool kept;  // the bubble stays, marked failed; else it goes and the text comes back
    std::optional<std::string> toast;
  };
  // A refusal of the text or the pace removes the bubble and hands the text back as a draft. The
  // other replies keep it as failed, including a "sent" without its message and a reply without a
  // status, and those two stay silent.
  const std::vector<Case> cases = {
      {R"({"status":"filtered"})", false, "That message can't be sent. Please reword it."},
      {R"({"status":"rate_limited"})", false, "You are sending messages too fast. Wait a moment."},
      {R"({"status":"not_member"})", true, "You can't write in this chat."},
      {R"({"status":"sent"})", true, std::nullopt},
      {R"({"message":"no status"})", true, std::nullopt},
  };
  for (const Case& one : cases) {
    // Each case starts from an empty loaded thread with no draft and no toast, so that nothing
    // left by the case before can satisfy its checks.
    model->chat.setThreads({{std::string(chatID), {}}});
    model->rejectedDraft.set({});
    model->toast.set(std::nullopt);
    service.reply("/rest/v1/rpc/send_meetup_message", one.reply);
    runTask(model->sendChatMessage(std::string(chatID), "Meet at noon"));
    EXPECT_EQ(thread(*model).size(), one.kept ? 1u : 0u) << one.reply;
    if (one.kept) {
      EXPECT_EQ(thread(*model).front().state, ChatMessage::State::failed) << one.reply;
    }
    EXPECT_EQ(model->rejectedDraft.get().contains(std::string(chatID)), !one.kept) << one.reply;
    if (!one.kept) {
      EXPECT_EQ(model->rejectedDraft.get().at(std::string(chatID)), "Meet at noon");
    }
    // Compares the text when a toast is up and its absence otherwise, so an unexpected toast fails
    // the case as well.
    EXPECT_EQ(model->toast.get() ? std::optional<std::string>(model->toast.get()->text) : std::nullopt, one.toast)
        << one.reply;
  }
  // Brings the 3 s of the toasts shown in the loop close to their end. The new toast must last its
  // own 3 s: it is still up after 2.9 s, when the earlier ones have long run out, and gone 0.1 s
  // later.
  clock->advance(2.9);
  service.reply("/rest/v1/rpc/send_meetup_message", R"({"status":"not_member"})");
  runTask(model->sendChatMessage(std::string(chatID), "x"));
  clock->advance(2.9);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.1);
  EXPECT_FALSE(model->toast.get()) << "the closed chat's toast stays 3 s";
}

TEST_F(ChatActionsTest, AFailedSendIsKeptAndARetrySendsTheSameTextAgain) {
  ScriptedService service;
  model = signedInModel(service);
  // No reply is scripted for this send, which stands for a lost connection. The chat was not
  // loaded before either: the send itself makes the thread.
  runTask(model->sendChatMessage(std::string(chatID), "Running late"));
  // A copy, because the retry replaces this message and its id is still needed to ask for that
  // retry.
  const ChatMessage failed = thread(*model).front();
  EXPECT_EQ(failed.state, ChatMessage::State::failed);
  EXPECT_FALSE(model->toast.get()) << "no toast for a lost connection";

  service.reply("/rest/v1/rpc/send_meetup_message", R"({"status":"sent","message":)" + messageJson(9, me) + "}");
  // Every state the bubble passes through, as the chat's observers see it.
  std::vector<ChatMessage::State> states;
  TrackingScope scope;
  model->chat.threads();
  scope.end();
  const std::vector<Subscription> watching = scope.watch([&] {
    // The check for an empty thread comes first because front() of an empty vector is undefined.
    if (!thread(*model).empty()) states.push_back(thread(*model).front().state);
  });
  runTask(model->retryChatMessage(std::string(chatID), failed.id));
  // The comparison is exact. If the confirmed message were added beside the bubble before the
  // bubble went, that change would be recorded as a third state.
  EXPECT_EQ(states, (std::vector<ChatMessage::State>{ChatMessage::State::sending, ChatMessage::State::sent}));
  ASSERT_EQ(thread(*model).size(), 1u);
  EXPECT_EQ(thread(*model).front().id, messageID(9));
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/send_meetup_message").back(),
            R"({"p_meetup":"m-1","p_body":"Running late"})");
  runTask(model->retryChatMessage(std::string(chatID), "tmp-gone"));
  EXPECT_EQ(service.countTo("/rest/v1/rpc/send_meetup_message"), 2) << "an unknown message is not retried";
}

TEST_F(ChatActionsTest, ARetryOfAMessageThatIsNotFailedSendsNothing) {
  ScriptedService service;
  model = signedInModel(service);
  runTask(model->sendChatMessage(std::string(chatID), "Running late"));
  // Copied for its id: both retries name the bubble, which is replaced once the first of them
  // succeeds.
  const ChatMessage failed = thread(*model).front();
  ASSERT_EQ(failed.state, ChatMessage::State::failed);
  service.reply("/rest/v1/rpc/send_meetup_message", R"({"status":"sent","message":)" + messageJson(9, me) + "}");

  // Two taps on the failed bubble: the second finds it on its way.
  const Task first = Task::start(model->retryChatMessage(std::string(chatID), failed.id));
  // Started before the main queue runs again, so the first retry has no reply yet and the bubble
  // is in the sending state.
  const Task second = Task::start(model->retryChatMessage(std::string(chatID), failed.id));
  runMainQueueUntil([&] { return first.isFinished() && second.isFinished(); });
  EXPECT_EQ(service.countTo("/rest/v1/rpc/send_meetup_message"), 2) << "the first send and one retry";
  ASSERT_EQ(thread(*model).size(), 1u);
  EXPECT_EQ(thread(*model).front().state, ChatMessage::State::sent);

  // Message 9 is in the thread under its backend id, so it is its state that stops this retry, not
  // a failed lookup as with an unknown id.
  runTask(model->retryChatMessage(std::string(chatID), messageID(9)));
  EXPECT_EQ(service.countTo("/rest/v1/rpc/send_meetup_message"), 2) << "a sent message is not sent again";
}

TEST_F(ChatActionsTest, CatchingUpAfterARejoinReadsTheLoadedChatsAndTheUnreadCounts) {
  ScriptedService service;
  model = signedInModel(service);
  service.reply("/rest/v1/rpc/list_meetup_messages", page(2));
  runTask(model->openChat(std::string(chatID)));
  // Takes the chat off the screen but keeps its thread, so catchUpChat has to go by the loaded
  // chats and not by the open one.
  model->chat.setOpenMeetup(std::nullopt);
  ASSERT_EQ(thread(*model).size(), 2u);

  // While the connection was down three messages came, and one to a chat never opened.
  service.reply("/rest/v1/rpc/list_meetup_messages", page(5));
  // Lower case here and upper case in the reply below: the unread counts are found under the
  // lower-case id.
  const std::string other = "7d1e0c55-9a3b-4c2d-8e6f-1b2a3c4d5e6f";
  service.reply("/rest/v1/rpc/meetup_unread_counts",
                R"([{"meetup_id":"7D1E0C55-9A3B-4C2D-8E6F-1B2A3C4D5E6F","unread":4}])");
  runTask(model->catchUpChat());
  // The page holds messages 1 to 5, and the thread had 1 and 2. Five in all means the known ones
  // were not doubled.
  EXPECT_EQ(thread(*model).size(), 5u);
  EXPECT_EQ(thread(*model).back().id, messageID(5));
  // There is no p_before: catching up reads the newest page again, not an older one.
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/list_meetup_messages").back(), R"({"p_meetup":"m-1","p_limit":40})");
  ASSERT_TRUE(model->chat.unread().contains(other));
  EXPECT_EQ(model->chat.unread().at(other), 4);
  EXPECT_FALSE(model->chat.threads().contains(other)) << "a chat never opened is only counted";
}

TEST_F(ChatActionsTest, LiveRowsAreStoredForLoadedChatsAndCountedForTheOthers) {
  ScriptedService service;
  model = signedInModel(service);
  const std::string other = "m-2";
  model->receiveChatMessage(liveRow(1), other);
  EXPECT_FALSE(model->chat.threads().contains(other)) << "a chat never loaded keeps no messages";
  EXPECT_EQ(model->chat.unread().at(other), 1);
  // The sender is the user's id in upper case, so the count stays at 1 only if the comparison
  // ignores case.
  model->receiveChatMessage(liveRow(2, text::uppercased(me)), other);
  EXPECT_EQ(model->chat.unread().at(other), 1) << "the user's own message";

  // From here on the chat counts as loaded although it is empty, and its unread count is still 1.
  model->chat.replacePage(other, {}, OlderMessages::none);
  model->receiveChatMessage(liveRow(3), other);
  EXPECT_EQ(model->chat.threads().at(other).size(), 1u);
  EXPECT_EQ(model->chat.unread().at(other), 2) << "loaded but not on screen";
  model->receiveChatMessage(liveRow(3), other);
  EXPECT_EQ(model->chat.threads().at(other).size(), 1u);
  EXPECT_EQ(model->chat.unread().at(other), 2) << "a repeated row changes nothing";

  service.reply("/rest/v1/rpc/list_meetup_messages", "[]");
  // Opening replaces the thread with the empty page, which drops row 3, and clears the count.
  runTask(model->openChat(other));
  // Taken after opening, which sends a read mark of its own; the one more awaited at the end
  // belongs to the live row.
  const int marks = service.countTo("/rest/v1/rpc/mark_meetup_read");
  model->receiveChatMessage(liveRow(4), other);
  // Row 4 is the single message, since the page read on opening did not contain row 3.
  EXPECT_EQ(model->chat.threads().at(other).size(), 1u) << "the open chat stores it";
  EXPECT_FALSE(model->chat.unread().contains(other));
  // The read mark goes out as a task of its own, so the test runs the main queue until the request
  // is counted.
  runMainQueueUntil([&] { return service.countTo("/rest/v1/rpc/mark_meetup_read") == marks + 1; });
}

}  // namespace
}  // namespace quorvel
