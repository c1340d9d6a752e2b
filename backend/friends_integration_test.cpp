// The friends methods of AuthService against the real service, with two and three
// users: requests by code and by address (also to an address that joins later), their
// answers, what each sharing setting lets a friend read, push preferences, blocks and
// reports, and the friends channel telling both sides of every change.
#include <gtest/gtest.h>

#include <random>

#include "backend/backend_client.h"
#include "backend/friend_request_records.h"
#include "backend/friend_rows.h"
#include "backend/row_fields.h"
#include "backend/safety_records.h"
#include "backend/sharing_records.h"
#include "backend/testing/backend_test_environment.h"
#include "model/day_key.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Keeps addresses of different tests and runs apart; the text is one random draw in decimal.
std::string unique() { return std::to_string(std::random_device{}()); }

// All tests share one backend, so accounts and rows of earlier tests are still there. Each test
// therefore makes its own users and looks only at what those users can see.
class FriendsIntegrationTest : public BackendTest {
protected:
  // Every new user costs sign-in requests from the same machine, so the limit is set far above
  // what the suite needs.
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  // A service with no user yet. The port is read from the running backend, so this works only
  // between suite set-up and tear-down.
  std::unique_ptr<AuthService> service() {
    return std::make_unique<AuthService>(
        configurationFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey()));
  }

  // Goes through the real sign-in: the code must be requested before the backend has one to hand
  // out for the address. The first sign-in of an unknown address also creates its account, which
  // `newUser` relies on.
  std::unique_ptr<AuthService> signedIn(const std::string& address) {
    auto auth = service();
    runTask(auth->sendCode(address));
    runTask(auth->verifyCode(backend->latestCodeFor(address), address));
    return auth;
  }

  std::unique_ptr<AuthService> newUser(const std::string& name) { return signedIn(name + unique() + "@uni.example"); }

  // Dereferences the current user's identifier, so the service must be signed in.
  static std::string idOf(const AuthService& auth) { return *auth.userID().get(); }

  static std::vector<FriendRow> friendsOf(AuthService& auth) { return runTask(auth.fetchFriends()); }

  static inline Backend* backend = nullptr;
};

// True only for the `notSignedIn` case. A call that returns normally or fails with another backend
// case gives false, and an exception of another type passes through and fails the test.
template <class Call>
bool notSignedIn(Call call) {
  try {
    call();
  } catch (const BackendError& error) {
    return error.which == BackendErrorCase::notSignedIn;
  }
  return false;
}

TEST_F(FriendsIntegrationTest, WithoutAUserTheCallsThrowOrReturnQuietlyBeforeSendingAnything) {
  auto auth = service();
  // The name travels with the call so that a failed expectation tells which method let a missing
  // user through.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"fetchFriends", [&] { runTask(auth->fetchFriends()); }},
      {"fetchFriendSchedules", [&] { runTask(auth->fetchFriendSchedules()); }},
      {"fetchFriendPlans", [&] { runTask(auth->fetchFriendPlans(Date{}, Date{})); }},
      {"respondFriendRequest", [&] { runTask(auth->respondFriendRequest("x", Answer::decline)); }},
      {"cancelFriendRequest", [&] { runTask(auth->cancelFriendRequest("x")); }},
      {"removeFriend", [&] { runTask(auth->removeFriend("x")); }},
      {"requestFriendByCode", [&] { runTask(auth->requestFriendByCode("x")); }},
      {"peekFriendCode", [&] { runTask(auth->peekFriendCode("x")); }},
      {"fetchMyFriendCode", [&] { runTask(auth->fetchMyFriendCode()); }},
      {"regenerateFriendCode", [&] { runTask(auth->regenerateFriendCode()); }},
      {"fetchFriendClassmates", [&] { runTask(auth->fetchFriendClassmates("Law")); }},
      {"inviteFriend", [&] { runTask(auth->inviteFriend("a@uni.example")); }},
      {"updateSharing",
       [&] { runTask(auth->updateSharing({.shareMode = "full", .paused = false, .sameClassAlert = false})); }},
      {"fetchBlocked", [&] { runTask(auth->fetchBlocked()); }},
      {"blockEmail", [&] { runTask(auth->blockEmail("a@uni.example")); }},
      {"unblockEmail", [&] { runTask(auth->unblockEmail("")); }},
      {"blockUser", [&] { runTask(auth->blockUser("x")); }},
      {"unblockUser", [&] { runTask(auth->unblockUser("x")); }},
  };
  for (const auto& [name, call] : calls) EXPECT_TRUE(notSignedIn(call)) << name;
  // The push preference calls are the quiet ones: reading gives no value, which differs from the
  // empty map a signed-in user without choices gets, and writing simply returns.
  EXPECT_EQ(runTask(auth->fetchPushPrefs()), std::nullopt);
  runTask(auth->setPushPref("chat", false));
}

// Follows one friendship from code to removal. The steps build on each other: the class and event
// rows are written once and then read under three sharing settings.
TEST_F(FriendsIntegrationTest, TwoUsersBecomeFriendsByCodeAndSeeWhatEachShares) {
  auto ana = newUser("ana");
  auto bea = newUser("bea");
  const std::string beaCode = runTask(bea->fetchMyFriendCode());
  EXPECT_EQ(beaCode.size(), 10u);
  // Peeking creates no request, so the real request after it is still answered with "sent".
  EXPECT_EQ(runTask(ana->peekFriendCode(beaCode)).status, "ok");
  const FriendCodeResult sent = runTask(ana->requestFriendByCode(beaCode));
  EXPECT_EQ(sent.status, "sent");
  EXPECT_EQ(sent.limit, std::nullopt);

  const std::vector<FriendRow> incoming = friendsOf(*bea);
  ASSERT_EQ(incoming.size(), 1u);
  EXPECT_EQ(incoming[0].kind, "incoming");
  // Decoded identifiers are in upper case while other sources may not be, so both sides are
  // lowered before comparing.
  EXPECT_EQ(lowercased(*incoming[0].otherID), lowercased(idOf(*ana)));
  // The identifier goes back in lower case on purpose; the invitation test answers with the
  // decoded upper case form, and the backend takes both.
  runTask(bea->respondFriendRequest(lowercased(incoming[0].refID), Answer::accept));
  EXPECT_EQ(friendsOf(*ana).at(0).kind, "friend");

  // Written straight into the tables as Bea's rows, so this test depends on the sharing rules and
  // not on the planner's own saving.
  backend->sql(
      "insert into public.classes (id, user_id, subject, day, start_time, end_time, room, type, color) "
      "values (gen_random_uuid(), $1, 'Law', 3, '08:30', '10:00', 'A1', 'Seminar', 'sage')",
      {idOf(*bea)});
  // Tomorrow by the database's clock, which lies inside the window asked for below, from one day
  // back to 28 days ahead.
  backend->sql(
      "insert into public.calendar_events (id, user_id, date, title, start_time, end_time, color) "
      "values (gen_random_uuid(), $1, current_date + 1, 'Concert', '20:00', '22:30', 'coral')",
      {idOf(*bea)});
  runTask(bea->updateSharing({.shareMode = "full", .paused = false, .sameClassAlert = true}));
  const FriendRow seen = friendsOf(*ana).at(0);
  EXPECT_EQ(seen.shareMode, "full");
  EXPECT_TRUE(seen.sameClassAlert);
  const std::vector<FriendSlotRow> slots = runTask(ana->fetchFriendSchedules());
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].subject, "Law");
  EXPECT_EQ(slots[0].day, 3);
  const Date now = Date::fromUnixSeconds(static_cast<double>(std::time(nullptr)));
  // Dates count in seconds, so 86400 is one day. Starting a day early leaves room for the device
  // and the database being on different days.
  const std::vector<FriendPlanRow> plans = runTask(ana->fetchFriendPlans(now - 86400, now + 28 * 86400));
  ASSERT_EQ(plans.size(), 1u);
  const PlanSnapshot plan = plans[0].plan();
  ASSERT_EQ(plan.events.size(), 1u);
  EXPECT_EQ(plan.events[0].title, "Concert");
  // The row holds the text 'coral'; `plan()` turns it into the planner's enum value.
  EXPECT_EQ(plan.events[0].color, SubjectColor::coral);
  EXPECT_EQ(plan.events[0].start, "20:00");
  const std::vector<ClassmateRow> classmates = runTask(ana->fetchFriendClassmates("Law"));
  ASSERT_EQ(classmates.size(), 1u);
  EXPECT_EQ(lowercased(classmates[0].classID), lowercased(*slots[0].classID));

  // In "free" mode the slot and the event still arrive, so busy times stay visible, but subject
  // and title are blank.
  runTask(bea->updateSharing({.shareMode = "free", .paused = false, .sameClassAlert = false}));
  EXPECT_EQ(runTask(ana->fetchFriendSchedules()).at(0).subject, "");
  EXPECT_EQ(runTask(ana->fetchFriendPlans(now - 86400, now + 28 * 86400)).at(0).plan().events.at(0).title, "");
  EXPECT_TRUE(runTask(ana->fetchFriendClassmates("Law")).empty());
  // The pause wins over "full": the rows vanish altogether while the friendship itself stays, as
  // the removal below still succeeds.
  runTask(bea->updateSharing({.shareMode = "full", .paused = true, .sameClassAlert = false}));
  EXPECT_TRUE(runTask(ana->fetchFriendSchedules()).empty());
  EXPECT_TRUE(runTask(ana->fetchFriendPlans(now, now)).empty());

  // One side's removal ends the friendship for both.
  runTask(ana->removeFriend(lowercased(idOf(*bea))));
  EXPECT_TRUE(friendsOf(*ana).empty());
  EXPECT_TRUE(friendsOf(*bea).empty());
  EXPECT_THROW(runTask(ana->removeFriend(lowercased(idOf(*bea)))), RestError) << "no friendship is left to end";

  // The code outlives the friendship and stays the same until it is regenerated, after which the
  // old one is refused as "invalid".
  const std::string oldCode = runTask(bea->fetchMyFriendCode());
  const std::string newCode = runTask(bea->regenerateFriendCode());
  EXPECT_NE(newCode, oldCode);
  EXPECT_EQ(runTask(ana->peekFriendCode(oldCode)).status, "invalid");
}

TEST_F(FriendsIntegrationTest, InvitationsByAddressWaitForTheAddressToJoin) {
  auto ana = newUser("ana");
  auto cleo = newUser("cleo");
  const std::string newcomer = "newcomer" + unique() + "@uni.example";
  // No account has this address, so the invitation is stored and an email goes out.
  const InviteResult waiting = runTask(ana->inviteFriend(newcomer));
  EXPECT_EQ(waiting.status, "no_account");
  EXPECT_EQ(waiting.emailSent, true);
  EXPECT_EQ(waiting.alreadyContacted, false);
  // Asking again adds no second row: with the next address Ana has two rows, not three.
  EXPECT_EQ(runTask(ana->inviteFriend(newcomer)).status, "already_invited_email");

  const std::string other = "other" + unique() + "@uni.example";
  runTask(ana->inviteFriend(other));
  std::vector<FriendRow> rows = friendsOf(*ana);
  ASSERT_EQ(rows.size(), 2u);
  for (const FriendRow& row : rows) {
    EXPECT_EQ(row.kind, "invite");
    // An invitation has no user on the other side yet, so the address is the only way to tell the
    // two rows apart.
    EXPECT_EQ(row.otherID, std::nullopt);
  }
  const auto invitation =
      std::find_if(rows.begin(), rows.end(), [&](const FriendRow& row) { return row.email == other; });
  // For an invitation row, too, `refID` is what the cancel call takes.
  runTask(ana->cancelFriendRequest(lowercased(invitation->refID)));
  EXPECT_EQ(friendsOf(*ana).size(), 1u);

  EXPECT_EQ(runTask(ana->inviteFriend(cleo->email().get().value())).status, "sent");
  // Ana's request to Cleo is already waiting, so Cleo's invitation back reports that one and does
  // not create a second.
  EXPECT_EQ(runTask(cleo->inviteFriend(ana->email().get().value())).status, "incoming");

  // The first sign-in turns the stored invitation into an incoming request that now names Ana as
  // the other user.
  auto joined = signedIn(newcomer);
  rows = friendsOf(*joined);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, "incoming");
  EXPECT_EQ(lowercased(*rows[0].otherID), lowercased(idOf(*ana)));
  runTask(joined->respondFriendRequest(rows[0].refID, Answer::decline));
  EXPECT_TRUE(friendsOf(*joined).empty());
  // Ana's rows in steps: two invitations, one after the cancellation, two with Cleo's request, one
  // after the newcomer declines.
  EXPECT_EQ(friendsOf(*ana).size(), 1u) << "only the request to Cleo is left";
}

TEST_F(FriendsIntegrationTest, PushPreferencesBlocksAndReports) {
  auto ana = newUser("ana");
  auto bea = newUser("bea");
  EXPECT_EQ(runTask(ana->fetchPushPrefs()), (std::map<std::string, bool>{}));
  runTask(ana->setPushPref("chat", false));
  runTask(ana->setPushPref("friend_request", true));
  // An unknown category is dropped without an error, so only the two known ones are read back.
  runTask(ana->setPushPref("not_a_category", true));
  EXPECT_EQ(runTask(ana->fetchPushPrefs()), (std::map<std::string, bool>{{"chat", false}, {"friend_request", true}}));

  runTask(ana->requestFriendByCode(runTask(bea->fetchMyFriendCode())));
  // Blocking also clears the request still open between the two, on both sides.
  runTask(bea->blockUser(idOf(*ana)));
  EXPECT_TRUE(friendsOf(*bea).empty());
  EXPECT_TRUE(friendsOf(*ana).empty());
  // The address is trimmed and lowered before it is stored, as the list below shows; "pest" alone
  // has no address form and stores nothing.
  EXPECT_EQ(runTask(bea->blockEmail("  Pest@Uni.example")), "blocked");
  EXPECT_EQ(runTask(bea->blockEmail("pest")), "invalid_email");
  const std::vector<BlockedUserRow> blocked = runTask(bea->fetchBlocked());
  ASSERT_EQ(blocked.size(), 2u);
  // The checks rely on the list's order, Ana's block first. A blocked user carries no address and
  // a blocked address no user.
  EXPECT_EQ(lowercased(blocked[0].userID.value_or("")), lowercased(idOf(*ana)));
  EXPECT_EQ(blocked[0].email, std::nullopt);
  EXPECT_EQ(blocked[1].userID, std::nullopt);
  EXPECT_EQ(blocked[1].email, "pest@uni.example");
  runTask(bea->unblockEmail(*blocked[1].email));
  runTask(bea->unblockUser(*blocked[0].userID));
  EXPECT_TRUE(runTask(bea->fetchBlocked()).empty());

  // Sent through the client itself, so this covers the encoder and the decoder of the report
  // together.
  const json::Json report = encode(ReportParams{idOf(*bea), "impersonation", "", std::nullopt, std::nullopt});
  EXPECT_EQ(decodeReportResult(runTask(ana->client().rpc("report_user", report))).status, "sent");
}

// The way the app model runs it: a task holds the channel until it is cancelled.
struct FriendsWatch {
  // The callback holds its own share of the counter, so a late change has somewhere to count even
  // after this struct is gone.
  explicit FriendsWatch(AuthService& auth)
      : changes(std::make_shared<int>(0)),
        task(Task::start(AuthService::watchFriendChanges(auth.client(), [count = changes] { ++*count; }))) {}

  // Must stay declared before `task`: members are initialised in this order, and the task's
  // callback copies this pointer.
  std::shared_ptr<int> changes;
  Task task;
};

TEST_F(FriendsIntegrationTest, TheFriendsChannelTellsBothSidesOfEveryChange) {
  auto ana = newUser("ana");
  auto bea = newUser("bea");
  FriendsWatch anas(*ana);
  FriendsWatch beas(*bea);
  // A change written before the service has answered the join is not the channel's to see.
  runMainQueueUntil([&] {
    return ana->client().realtime().joinedChannelCount() == 1 && bea->client().realtime().joinedChannelCount() == 1;
  });
  // The first change of each then shows the channel at work: the code made on first ask is no
  // friends change, so a request to a third user is the signal.
  auto cleo = newUser("cleo");
  // Fetched before Ana's request, so that the signal for each watcher is a single request to Cleo.
  const std::string cleoCode = runTask(cleo->fetchMyFriendCode());
  runTask(ana->requestFriendByCode(cleoCode));
  runMainQueueUntil([&] { return *anas.changes >= 1; });
  runTask(bea->requestFriendByCode(cleoCode));
  // Both channels have now delivered, so the counters can start again from zero for the counted
  // part.
  runMainQueueUntil([&] { return *beas.changes >= 1; });
  *anas.changes = 0;
  *beas.changes = 0;

  runTask(ana->requestFriendByCode(runTask(bea->fetchMyFriendCode())));
  // Ana: the new friendship. Bea: the friendship and her feed row.
  runMainQueueUntil([&] { return *anas.changes >= 1 && *beas.changes >= 2; });
  // Running totals from here: the request leaves Ana at 1 and Bea at 2, the answer adds two for
  // Ana and one for Bea, the sharing change adds one for each. The waits use "at least" because
  // changes arrive on their own time.
  runTask(bea->respondFriendRequest(friendsOf(*bea).at(0).refID, Answer::accept));
  // Both: the accepted friendship; Ana also her "accepted" feed row.
  runMainQueueUntil([&] { return *anas.changes >= 3 && *beas.changes >= 3; });
  runTask(bea->updateSharing({.shareMode = "full", .paused = true, .sameClassAlert = false}));
  runMainQueueUntil([&] { return *anas.changes >= 4 && *beas.changes >= 4; });

  // Cancelling only asks the task to stop. The channel is gone once the task has finished, so the
  // counts are read after that wait.
  for (FriendsWatch* watch : {&anas, &beas}) {
    watch->task.cancel();
    runMainQueueUntil([&] { return watch->task.isFinished(); });
  }
  EXPECT_EQ(ana->client().realtime().channelCount(), 0u);
  EXPECT_EQ(bea->client().realtime().channelCount(), 0u);
}

}  // namespace
}  // namespace quorvel
