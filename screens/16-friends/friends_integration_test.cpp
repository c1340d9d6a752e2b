// The friends tab and the friend sheets on the real app model, signed in against the
// real gateway and database; the other student acts through the backend's own calls.
// Codes, requests, e-mail invitations, reports and blocks reach the tables, and the
// screens show what came back.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/friends_store.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "screens/16-friends/friends_screen.h"
#include "screens/16-friends/my_code_sheet.h"
#include "screens/16-friends/scan_friend_sheet.h"
#include "screens/16-friends/testing/friends_backend_test.h"
#include "screens/17-friend-sheets/blocked_users_sheet.h"
#include "screens/17-friend-sheets/friend_detail_sheet.h"
#include "screens/17-friend-sheets/invite_sheet.h"

namespace quorvel {
namespace {

// The base has to set up first, because signing in needs its backend and model. Afterwards `user`
// is the student on the model and `other` acts only through backend calls.
class FriendsIntegrationTest : public FriendsBackendTest {
protected:
  void SetUp() override {
    FriendsBackendTest::SetUp();
    signInBoth();
  }
};

// The codes are read from the table and then looked for in the sheet, so a code made up on the
// client would not pass. The first tap on "Reset code" only opens the question, and the second one
// answers it.
TEST_F(FriendsIntegrationTest, MyCodeShowsTheBackendsCodeAndResetGivesANewOne) {
  auto sheet = show([] { return MyCodeSheet(); });
  // The button appears once the code has arrived, so waiting for it also makes sure that the table
  // has a row to read.
  waitFor(*sheet, [&] { return sheet->exists(ViewTester::text("Reset code")); });
  const std::string code =
      backend->sql("select code from public.friend_codes where user_id = $1::uuid", {user}).at(0).at(0).value();
  EXPECT_TRUE(sheet->shows(myCodeText(code)));
  sheet->tap(ViewTester::text("Reset code"));
  ASSERT_TRUE(sheet->shows("Reset your code?"));
  sheet->tap(ViewTester::text("Reset code"));
  // The toast marks the end of the reset. Reading the table earlier could still give the old code.
  waitFor(*sheet, [&] { return model->toast.get() && model->toast.get()->text == "New code ready"; });
  const std::string fresh =
      backend->sql("select code from public.friend_codes where user_id = $1::uuid", {user}).at(0).at(0).value();
  EXPECT_NE(fresh, code);
  EXPECT_TRUE(sheet->shows(myCodeText(fresh)));
}

// The code is typed in lower case with a dash after the fifth character, as "abcde-23456" for
// "ABCDE23456", and still has to find its owner.
TEST_F(FriendsIntegrationTest, ATypedCodeSendsTheRequestAndTheSheetClosesItself) {
  const std::string code = rpc(other, "my_friend_code").get<std::string>();
  std::string typed = text::lowercased(code);
  typed.insert(5, "-");
  // Showing the view does not set the model's sheet. Without this line the wait at the end would
  // be met at once and prove nothing.
  model->presentSheet(AppSheet{AppSheet::Plain::scanFriend});
  auto sheet = show([] { return ScanFriendSheet(); });
  sheet->type(ViewTester::label("Code"), typed);
  sheet->tap(ViewTester::label("Send request"));
  // The name expected for the other student is the part of the e-mail address before the @.
  waitFor(*sheet, [&] { return sheet->shows("Request sent to " + other.email.substr(0, other.email.find('@'))); });
  EXPECT_EQ(model->friends.state().pending.size(), 1u);
  EXPECT_EQ(std::count(sheet->commands().begin(), sheet->commands().end(),
                       ViewCommands::Command{"haptic", "success", {}, false}),
            1)
      << "the success haptic plays once";
  // The sheet closes 1.8 s after a success by the test's clock, so the clock is moved instead of
  // waiting in real time.
  clock->advance(1.8);
  waitFor(*sheet, [&] { return !model->sheet.get(); });
}

// The other student asks first, using the student's own code, so the tab opens on a request that
// came through the backend.
TEST_F(FriendsIntegrationTest, AnIncomingRequestIsAcceptedAndTheFriendShowsWhatTheyDoNow) {
  const std::string myCode = runTask(model->auth.fetchMyFriendCode());
  EXPECT_EQ(rpc(other, "request_friend_by_code", {{"p_code", myCode}})["status"], "sent");
  auto tab = show([] { return FriendsScreen({}); });
  waitFor(*tab, [&] { return tab->exists(ViewTester::text("Accept")); });
  tab->tap(ViewTester::text("Accept"));
  // Waits for the row in the table, not for the screen. A refresh before the acceptance is stored
  // could bring back the old state.
  waitFor(*tab, [&] {
    return backend
               ->sql(
                   "select count(*) from public.friendships where status = 'accepted' and (requester_id = $1::uuid or addressee_id = $1::uuid)",
                   {user})
               .at(0)
               .at(0) == "1";
  });
  // Loads the friends from the backend again, so the list compared below is the stored one and not
  // just the local change made by the tap.
  runTask(model->refreshFriends());
  tab->settle();
  EXPECT_EQ(model->friends.state().friends, (std::vector<std::string>{other.userId}));
  EXPECT_TRUE(tab->shows("Free for the rest of the day"));

  // The friend's sheet reports and then blocks them: they leave the list.
  model->presentSheet(AppSheet{AppSheet::FriendDetail{.friendID = other.userId}});
  auto detail = show([id = other.userId] { return FriendDetailSheet(id); });
  detail->tap(ViewTester::text("Report"));
  detail->tap(ViewTester::text("Spam"));
  detail->tap(ViewTester::text("Send"));
  waitFor(*detail, [&] { return model->toast.get() && model->toast.get()->text == "Report sent. Thank you."; });
  // The button reads "Spam", while the table keeps the reason in lower case.
  EXPECT_EQ(backend->sql("select reason from public.user_reports where reporter_id = $1::uuid", {user}).at(0).at(0),
            "spam");

  detail->tap(ViewTester::text("Block"));
  detail->tap(ViewTester::text("Block"));
  EXPECT_FALSE(model->sheet.get()) << "the sheet closes before the block is sent";
  // The block was tapped in the detail sheet, but the wait settles the tab: both views draw from
  // the same model, and the tab has to lose the row as well.
  waitFor(*tab, [&] { return model->friends.state().friends.empty(); });
  EXPECT_FALSE(tab->shows("Free for the rest of the day"));
}

// The address is typed in upper case with spaces around it. That the pending list then holds the
// other student's account id shows that it was trimmed and matched regardless of case.
TEST_F(FriendsIntegrationTest, AnInvitationByEMailReachesAnAccount) {
  auto sheet = show([] { return InviteSheet(); });
  sheet->type(ViewTester::label("Email"), "  " + text::uppercased(other.email) + " ");
  sheet->tap(ViewTester::label("Send invitation"));
  // The backend leaves the name out of an e-mail invitation's reply, so that a block stays unknown.
  waitFor(*sheet, [&] { return sheet->shows("Invitation sent to this person"); });
  EXPECT_EQ(model->inviteSheetHeight.get(), 250);
  EXPECT_EQ(model->friends.state().pending, (std::vector<std::string>{other.userId}));
}

// The address is typed with a space at each end and listed once the toast confirms the block. The
// final text belongs to an empty list, so the test relies on the student having blocked nobody
// else.
TEST_F(FriendsIntegrationTest, AnAddressIsBlockedAndUnblocked) {
  auto sheet = show([] { return BlockedUsersSheet(); });
  sheet->type(ViewTester::label("Email address"), " pest@uni.example ");
  sheet->tap(ViewTester::label("Block"));
  waitFor(*sheet, [&] { return model->toast.get() && model->toast.get()->text == "Blocked"; });
  EXPECT_TRUE(sheet->shows("pest@uni.example"));
  sheet->tap(ViewTester::text("Unblock"));
  waitFor(*sheet, [&] { return sheet->shows("Nobody blocked"); });
}

}  // namespace
}  // namespace quorvel
