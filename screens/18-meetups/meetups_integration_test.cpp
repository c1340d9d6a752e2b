// The meetup screens on the real app model, signed in against the real gateway and
// database; the friend acts through the backend's own calls. A proposal from the meet
// sheet reaches the tables, an invitation is answered from its card and its sheet,
// and the chat pages, sends, and gives a refused text back.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "model/app_clock.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "screens/16-friends/testing/friends_backend_test.h"
#include "screens/17-friend-sheets/meet_invite_sheet.h"
#include "screens/18-meetups/invitation_detail_sheet.h"
#include "screens/18-meetups/invitations_view.h"
#include "screens/18-meetups/meetup_chat_view.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"

namespace quorvel {
namespace {

// Signs in the student and a friend, makes them accepted friends in the database and leaves the
// model knowing it. Each test then acts on one side and checks the screen, the store or the
// tables.
class MeetupsIntegrationTest : public FriendsBackendTest {
protected:
  void SetUp() override {
    FriendsBackendTest::SetUp();
    // The backend judges starts by the real time.
    const Date now = Date::fromUnixSeconds(static_cast<double>(std::time(nullptr)));
    // This clock and the model's own, set further down, get the same instant, so the screens agree
    // with the backend on what is upcoming.
    clock->setNow(now);
    signInBoth();
    // A fatal assertion inside signInBoth leaves only that function, so SetUp has to check for it
    // before using the two users.
    if (HasFatalFailure()) return;
    model->clock->setDate(now);
    backend->sql("update public.profiles set name = 'Bea Santos' where id = $1", {other.userId});
    backend->sql("insert into public.friendships (requester_id, addressee_id, status) values ($1, $2, 'accepted')",
                 {user, other.userId});
    // The rows above were written behind the model's back; until this refresh it has no friend to
    // show.
    runTask(model->refreshFriends());
  }

  // Bea invites the student to a meetup two days ahead; its id.
  std::string invitedByBea(const std::string& place) {
    // Two days of 86400 seconds, written out in UTC to match the trailing Z, keep the meetup
    // upcoming for the whole test.
    const std::time_t start = std::time(nullptr) + 2 * 86400;
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&start));
    const nlohmann::json reply = rpc(
        other, "send_meetup",
        {{"p_friend_ids", {user}}, {"p_place", place}, {"p_starts_at", text}, {"p_note", ""}, {"p_ends_at", nullptr}});
    // A non-fatal check, because the fatal kind cannot be used in a function that returns a value.
    EXPECT_EQ(reply["status"], "sent") << reply.dump();
    runTask(model->refreshMeetups());
    return text::lowercased(reply["meetup_id"].get<std::string>());
  }

  // Reads the answer from the table, not from the model, so a test can tell a stored answer from
  // one that is only shown. A null status reads as empty, and a missing row throws.
  std::string myAnswer(const std::string& meetupID) {
    return backend
        ->sql("select status from public.meetup_invitees where meetup_id = $1::uuid and user_id = $2::uuid",
              {meetupID, user})
        .at(0)
        .at(0)
        .value_or("");
  }
};

// Follows a proposal from the typed sheet to the tables and on to the invitations route. The place
// is typed with spaces around it and has to be stored without them.
TEST_F(MeetupsIntegrationTest, AProposalFromTheSheetReachesTheFriend) {
  model->presentSheet(AppSheet{AppSheet::Meet{}});
  auto sheet = show([id = other.userId] { return MeetInviteSheet(MeetDraft{.friendIDs = {id}, .time = "23:00"}); });
  sheet->type(ViewTester::label("Place"), "  Library café ");
  sheet->type(ViewTester::label("Note"), "Bring the notes");
  sheet->tap(ViewTester::label("Done"));
  waitFor(*sheet, [&] { return sheet->shows("Sent to Bea"); });
  const auto rows =
      backend->sql("select place, note, id::text from public.meetups where organizer_id = $1::uuid", {user});
  // Fatal, since the lines below index the first row.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Library café");
  EXPECT_EQ(rows[0][1], "Bring the notes");
  EXPECT_EQ(backend->sql("select count(*)::text from public.meetup_invitees where user_id = $1::uuid", {other.userId})
                .at(0)
                .at(0),
            "1");

  // The route has to carry the id the database gave the meetup, which ties the button to the row
  // just read.
  sheet->tap(ViewTester::text("See invitation"));
  EXPECT_FALSE(model->sheet.get());
  EXPECT_EQ(model->friendsRoute.get().mode, FriendsRoute::Mode::invitations);
  EXPECT_EQ(model->friendsRoute.get().invitation, rows[0][2]);
}

TEST_F(MeetupsIntegrationTest, AnInvitationIsAnsweredFromItsCardAndItsSheet) {
  const std::string meetupID = invitedByBea("Park");
  auto list = show([] { return InvitationsView(); });
  EXPECT_TRUE(list->shows("1 waiting for your answer"));
  EXPECT_TRUE(list->shows("From Bea"));
  list->tap(ViewTester::text("Accept"));
  EXPECT_TRUE(list->shows("Accepted")) << "the answer shows before the backend answers";
  EXPECT_FALSE(list->shows("1 waiting for your answer"));
  // The screen has already changed by now, so only the table can show that the answer arrived.
  waitFor(*list, [&] { return myAnswer(meetupID) == "accepted"; });

  auto detail = show([meetupID] { return InvitationDetailSheet(meetupID); });
  EXPECT_TRUE(detail->shows("Your answer"));
  EXPECT_TRUE(detail->shows("Reminders")) << "accepted: the reminders show";
  const std::vector<std::string> texts = detail->shownTexts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) { return text.ends_with(" (you)"); }))
      << "the student's own invitee row";
  // The segments are picked by index: 0 accepts, 1 declines.
  detail->select(ViewTester::label("Your answer"), "1");
  // The refresh that followed the first answer may still land; the sheet follows the store.
  waitFor(*detail,
          [&] { return myAnswer(meetupID) == "declined" && !detail->shows("Reminders") && detail->shows("Declined"); });
  detail->openContextMenu(ViewTester::text("From"));
  EXPECT_TRUE(detail->exists(ViewTester::text("Block"))) << "the organiser can be blocked";
}

// One thread goes through paging, a message that is accepted and one that is refused, in that
// order.
TEST_F(MeetupsIntegrationTest, TheChatPagesSendsAndGivesARefusedTextBack) {
  const std::string meetupID = invitedByBea("Café");
  // 45 messages a second apart, older than now, so the newest page holds 40.
  backend->sql(
      "insert into public.meetup_messages (meetup_id, sender_id, body, created_at) "
      "select $1::uuid, $2::uuid, 'Message ' || n, now() - make_interval(secs => 100 - n) from generate_series(1, 45) n",
      {meetupID, other.userId});
  const std::optional<Meetup> meetup = model->meetups.meetup(meetupID);
  ASSERT_TRUE(meetup);
  auto chat = show([meetup] { return MeetupChatView(*meetup); });
  waitFor(*chat, [&] { return chat->shows("Message 45"); });
  // The newest 40 of 45 are messages 6 to 45, so 5 is the first one left out. The older page then
  // brings the remaining five.
  EXPECT_FALSE(chat->shows("Message 5"));
  EXPECT_TRUE(chat->shows("Bea"));
  chat->tap(ViewTester::text("Earlier messages"));
  waitFor(*chat, [&] { return chat->shows("Message 1"); });
  EXPECT_FALSE(chat->exists(ViewTester::text("Earlier messages"))) << "the older page held fewer than 40";

  chat->type(ViewTester::label("Message"), "On my way");
  chat->tap(ViewTester::label("Send"));
  waitFor(*chat, [&] {
    return backend
               ->sql(
                   "select count(*)::text from public.meetup_messages where sender_id = $1::uuid and body = 'On my way'",
                   {user})
               .at(0)
               .at(0) == "1";
  });
  // A second wait, because the row can be in the table before the reply has turned the local
  // message from sending to sent.
  waitFor(*chat, [&] { return model->chat.threads().at(meetupID).back().state == ChatMessage::State::sent; });
  EXPECT_TRUE(chat->shows("On my way"));

  chat->type(ViewTester::label("Message"), "oh shit, late");
  chat->tap(ViewTester::label("Send"));
  waitFor(*chat, [&] {
    return model->toast.get() && model->toast.get()->text == "That message can't be sent. Please reword it.";
  });
  // The toast may show before the view has handled the refused draft; settling lets the composer
  // take the text and erase the entry.
  chat->settle();
  EXPECT_TRUE(chat->shows("oh shit, late")) << "the refused text is back in the composer";
  EXPECT_FALSE(model->rejectedDraft.get().contains(meetupID));
}

}  // namespace
}  // namespace quorvel
