// The friends half of the model: how the backend's three kinds of rows become the
// friends lists and the directory, the debounce of the friends channel, the answers to
// requests with their toasts and refreshes, and the status words of friend codes and
// e-mail invitations turned into the sheets' outcomes.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/testing/app_model_probe.h"
#include "backend/friend_rows.h"
#include "model/friends_store.h"
#include "model/shared_storage.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using FriendsActionsTest = AppModelTest;

// The ids are written in upper case so that the tests show the model lowercasing them; lower gives
// the expected form.
constexpr std::string_view anaID = "AAAAAAAA-0000-4000-8000-000000000001";
constexpr std::string_view benID = "BBBBBBBB-0000-4000-8000-000000000002";
constexpr std::string_view relationA = "11111111-0000-4000-8000-00000000000A";
constexpr std::string_view relationB = "22222222-0000-4000-8000-00000000000B";
constexpr std::string_view relationC = "33333333-0000-4000-8000-00000000000C";
constexpr std::string_view relationD = "44444444-0000-4000-8000-00000000000D";

// Enough for hexadecimal ids, which are ASCII. The cast to unsigned char is needed because tolower
// is undefined for most negative values.
std::string lower(std::string_view text) {
  std::string result(text);
  for (char& letter : result) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return result;
}

// Builds a row that is not paused and has no avatar. Without other, accountID falls back to ref,
// with the "invite:" prefix if the kind is "invite".
FriendRow row(std::string kind, std::string_view ref, std::optional<std::string_view> other, std::string name,
              std::string email, std::string shareMode = "free") {
  return FriendRow{.kind = std::move(kind),
                   .refID = std::string(ref),
                   .otherID = other ? std::optional<std::string>(*other) : std::nullopt,
                   .name = std::move(name),
                   .email = std::move(email),
                   .shareMode = std::move(shareMode),
                   .paused = false,
                   .sameClassAlert = false,
                   .avatarPath = std::nullopt,
                   .avatarRev = std::nullopt};
}

// The fixed parts carry cases of their own: the empty type must become none, the end must lose its
// seconds and the class id must be lowercased.
FriendSlotRow slotRow(std::string_view friendID, std::string start, std::string room, std::string colour) {
  return FriendSlotRow{.friendID = std::string(friendID),
                       .day = 2,
                       .startTime = std::move(start),
                       .endTime = "10:00:00",
                       .subject = "Maths",
                       .room = std::move(room),
                       .type = "",
                       .color = std::move(colour),
                       .customHex = std::nullopt,
                       .classID = "CCCCCCCC-0000-4000-8000-00000000000C"};
}

FriendPlanRow planRow(std::string_view friendID, std::string termStart) {
  FriendPlanRow plan;
  plan.friendID = std::string(friendID);
  plan.termStart = std::move(termStart);
  plan.termEnd = "2025-07-31";
  return plan;
}

// Hands rows straight to applyFriendRows, without a request. The five rows cover the three lists
// and the ways an id and a name are derived; the store, its saved copy and the directory are then
// checked.
TEST_F(FriendsActionsTest, RowsBecomeAccountsFiledByKindWithTheirSlotsAndPlans) {
  ScriptedService service;
  model = signedInModel(service);
  int sent = 0;
  model->friends.onSharingChange = [&](const FriendsState&) { ++sent; };
  model->friends.mutateState([](FriendsState& state) {
    state.shareMode = FriendsState::ShareMode::full;
    state.paused = true;
  });
  // Setting the user's own mode and pause above may have counted, so the counter starts again;
  // applyFriendRows must leave it at 0.
  sent = 0;

  // The second and fifth rows share relationB yet stay two accounts, because their ids come from
  // the other person. The slot and the plan for relationC carry the bare id, which does not match
  // the prefixed id of the invite. Ana's id has two plans, and "teal" is no known colour.
  model->applyFriendRows(
      {
          row("friend", relationA, anaID, "zoë Silva", "zoe@uni.example", "full"),
          row("incoming", relationB, benID, "", "ben.k@uni.example"),
          row("invite", relationC, std::nullopt, "", ""),
          row("friend", relationD, std::nullopt, "Ava", "ava@uni.example"),
          row("outgoing", relationB, "DDDDDDDD-0000-4000-8000-00000000000D", "", "@@"),
      },
      {slotRow(anaID, "08:30:00", "", "teal"), slotRow(relationD, "09:00:00", "B2", "sky"),
       slotRow(lower(relationC), "11:00:00", "", "sky")},
      {planRow(anaID, "2025-02-01"), planRow(anaID, "2025-03-01"), planRow(relationC, "2025-01-01")});

  const FriendsState& state = model->friends.state();
  const std::string ana = lower(anaID);
  const std::string ava = lower(relationD);
  const std::string invite = "invite:" + lower(relationC);
  EXPECT_EQ(state.friends, (std::vector<std::string>{ava, ana})) << "sorted by name, case ignored";
  EXPECT_EQ(state.incoming, std::vector<std::string>{lower(benID)});
  // Pending keeps the order of the rows, while friends is sorted: the rows bring "zoë Silva"
  // before "Ava", and the list above holds Ava first.
  EXPECT_EQ(state.pending, (std::vector<std::string>{invite, "dddddddd-0000-4000-8000-00000000000d"}));
  EXPECT_EQ(state.shareMode, FriendsState::ShareMode::full) << "the user's own sharing stays";
  EXPECT_TRUE(state.paused);
  EXPECT_EQ(sent, 0) << "nothing is sent for the user's own sharing";
  EXPECT_EQ(loadStored<FriendsState>("quorvel.friends.v1"), state);

  const Account anaAccount = directory.account(ana);
  EXPECT_EQ(anaAccount.name, "zoë Silva");
  EXPECT_TRUE(anaAccount.fullSchedule);
  EXPECT_EQ(anaAccount.refID, lower(relationA));
  ASSERT_EQ(anaAccount.schedule.size(), 1u);
  const Slot& slot = anaAccount.schedule.front();
  EXPECT_EQ(slot.start, "08:30");
  EXPECT_EQ(slot.end, "10:00");
  EXPECT_EQ(slot.room, std::nullopt) << "an empty room is no room";
  EXPECT_EQ(slot.type, std::nullopt);
  EXPECT_EQ(slot.color, SubjectColor::slate) << "an unknown colour";
  EXPECT_EQ(slot.classID, "cccccccc-0000-4000-8000-00000000000c");
  ASSERT_TRUE(anaAccount.plan);
  EXPECT_EQ(anaAccount.plan->term.start, "2025-03-01") << "the later plan row wins";

  EXPECT_EQ(directory.account(lower(benID)).name, "ben.k") << "the address's local part";
  EXPECT_FALSE(directory.account(lower(benID)).fullSchedule);
  const Account inviteAccount = directory.account(invite);
  // Name and address are both empty here, so accountName has nothing to fall back on.
  EXPECT_EQ(inviteAccount.name, "");
  EXPECT_TRUE(inviteAccount.schedule.empty()) << "an invitation has no slots";
  EXPECT_FALSE(inviteAccount.plan);
  EXPECT_EQ(directory.account("dddddddd-0000-4000-8000-00000000000d").name, "@@") << "no piece: the whole address";
  const Account avaAccount = directory.account(ava);
  ASSERT_EQ(avaAccount.schedule.size(), 1u) << "slots are looked up under the relation id";
  EXPECT_EQ(avaAccount.schedule.front().room, "B2");
}

// The friends refresh returns before its first request, which is why list_blocked stays at 0 too.
// The code and e-mail actions answer with their sign-in message instead of calling the backend.
TEST_F(FriendsActionsTest, SignedOutTheRefreshesReadNothingAndTheCodeActionsAnswerAtOnce) {
  ScriptedService service;
  model = signedInModel(service);
  // The model starts signed in and loses its session here, so the checks made at the time of the
  // call are what is tested.
  model->onboarding.setSession(false);
  runTask(model->refreshFriends());
  runTask(model->refreshNotifications());
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 0);
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_blocked"), 0);
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 0);
  EXPECT_EQ(runTask(model->addFriendByCode("ABC")),
            FriendCodeOutcome{FriendCodeOutcome::Failed{"Sign in with your account to add friends."}});
  EXPECT_EQ(runTask(model->inviteByEmail("a@b.c")),
            InviteOutcome{InviteOutcome::Failed{"Sign in with your account to invite friends."}});
  model->friends.accept("someone");
  EXPECT_EQ(service.countTo("/rest/v1/rpc/respond_friend_request"), 0)
      << "accepting signed out changes the device only";
}

// Sends each reply through addFriendByCode, where codeAnswer picks the outcome, and then checks
// the refreshes and the onboarding mark that the answers leave behind.
TEST_F(FriendsActionsTest, FriendCodeStatusWordsBecomeTheSheetsOutcomes) {
  ScriptedService service;
  model = signedInModel(service);
  using Outcome = FriendCodeOutcome;
  // Beyond the plain status words, a name of spaces gives "this person", a missing limit gives 20,
  // "Sent" with a capital counts as unknown, and a reply without a status yields no result, so it
  // ends in the connection message.
  const std::vector<std::pair<std::string, Outcome>> cases = {
      {R"({"status":"sent","name":"Ana Maria Silva"})", {Outcome::Sent{"Ana"}}},
      {R"({"status":"sent","name":"   "})", {Outcome::Sent{"this person"}}},
      {R"({"status":"accepted"})", {Outcome::Accepted{"this person"}}},
      {R"({"status":"already_friends","name":"Ben"})", {Outcome::Failed{"You are already connected with Ben."}}},
      {R"({"status":"already_invited","name":"Ben"})",
       {Outcome::Failed{"You already sent Ben a request. Waiting for them to accept."}}},
      {R"({"status":"blocked","name":"Ben"})",
       {Outcome::Failed{"You blocked Ben. Unblock them in Profile › Blocked users to add them."}}},
      {R"({"status":"self"})", {Outcome::Failed{"That is your own code."}}},
      {R"({"status":"limit"})",
       {Outcome::Failed{"You have 20 requests waiting for an answer. Cancel some or wait for replies."}}},
      {R"({"status":"limit","limit":7})",
       {Outcome::Failed{"You have 7 requests waiting for an answer. Cancel some or wait for replies."}}},
      {R"({"status":"invalid"})", {Outcome::Failed{"That code is not valid. Ask your friend to show it again."}}},
      {R"({"status":""})", {Outcome::Failed{"That code is not valid. Ask your friend to show it again."}}},
      {R"({"status":"Sent"})", {Outcome::Failed{"That code is not valid. Ask your friend to show it again."}}},
      {R"({"name":"no status"})",
       {Outcome::Failed{"Could not send the request. Check your connection and try again."}}},
  };
  for (const auto& [reply, expected] : cases) {
    service.reply("/rest/v1/rpc/request_friend_by_code", reply);
    EXPECT_EQ(runTask(model->addFriendByCode("QRV-1234")), expected) << reply;
  }
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/request_friend_by_code").front(), R"({"p_code":"QRV-1234"})");
  // The refreshes run after their answers.
  runMainQueueUntil([&] { return service.countTo("/rest/v1/rpc/list_friends") >= 3; });
  // Three cases change the lists, two with "sent" and one with "accepted"; the refused ones must
  // add no read.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 3) << "only sent and accepted read the friends again";
  EXPECT_EQ(model->onboarding.state().invitedFriend, true);

  // A 503 fails the request itself, and the user sees the same message as for a reply that cannot
  // be used.
  service.reply("/rest/v1/rpc/request_friend_by_code", "{}", 503);
  EXPECT_EQ(runTask(model->addFriendByCode("QRV-1234")),
            Outcome{Outcome::Failed{"Could not send the request. Check your connection and try again."}});
}

TEST_F(FriendsActionsTest, InvitationStatusWordsBecomeTheSheetsOutcomes) {
  ScriptedService service;
  model = signedInModel(service);
  using Outcome = InviteOutcome;
  struct Case {
    std::string reply;
    Outcome expected;
    // Matches changed in InviteAnswer: true for "sent", "no_account" and "incoming".
    bool refreshes;
  };
  // One contact flag is enough for NoAccount: email_sent false with already_contacted true gives
  // true, and no flags give false. A missing name reads as "this person". Among the failures,
  // "incoming" is the one that refreshes.
  const std::vector<Case> cases = {
      {R"({"status":"sent","name":"Ana Silva"})", {Outcome::Sent{"Ana"}}, true},
      {R"({"status":"no_account","email_sent":false,"already_contacted":true})", {Outcome::NoAccount{true}}, true},
      {R"({"status":"no_account"})", {Outcome::NoAccount{false}}, true},
      {R"({"status":"already_friends","name":"Ben"})", {Outcome::Failed{"You are already connected with Ben."}}, false},
      {R"({"status":"already_invited"})",
       {Outcome::Failed{"You already invited this person. Waiting for them to accept."}},
       false},
      {R"({"status":"already_invited_email"})",
       {Outcome::Failed{"You already invited this email address. Their invitation will be waiting when they join."}},
       false},
      {R"({"status":"incoming","name":"Ben"})",
       {Outcome::Failed{"Ben already invited you. Accept it on the Friends screen."}},
       true},
      {R"({"status":"blocked","name":"Ben"})",
       {Outcome::Failed{"You blocked Ben. Unblock them in Profile › Blocked users to invite them."}},
       false},
      {R"({"status":"self"})", {Outcome::Failed{"That is your own email address."}}, false},
      {R"({"status":"limit","limit":3})",
       {Outcome::Failed{"You have 3 invitations waiting for an answer. Cancel some or wait for replies."}},
       false},
      {R"({"status":"not_allowed"})",
       {Outcome::Failed{"Use a real email address. Temporary email services are not supported."}},
       false},
      {R"({"status":"invalid"})", {Outcome::Failed{"Enter a valid email address."}}, false},
  };
  for (const Case& one : cases) {
    service.reply("/functions/v1/friends", one.reply);
    // Counted anew for each case, because the total grows with the cases that refresh; the
    // difference must be 1 or 0.
    const int before = service.countTo("/rest/v1/rpc/list_friends");
    EXPECT_EQ(runTask(model->inviteByEmail("ben@uni.example")), one.expected) << one.reply;
    // The refresh runs after the answer; waiting for it keeps it out of the next case's count.
    if (one.refreshes) runMainQueueUntil([&] { return service.countTo("/rest/v1/rpc/list_friends") > before; });
    EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends") - before, one.refreshes ? 1 : 0) << one.reply;
  }
  EXPECT_EQ(service.bodiesTo("/functions/v1/friends").front(), R"({"action":"invite","email":"ben@uni.example"})");
}

// The friend list with Ben alone, of the given kind ("friend", "incoming").
std::string bensRow(const std::string& kind) {
  // Raw JSON, so that the row also passes through decoding; the avatar fields are left out, which
  // the decoding has to accept.
  return R"([{"kind":")" + kind + R"(","ref_id":")" + std::string(relationB) + R"(","other_id":")" +
         std::string(benID) +
         R"(","name":"Ben","email":"ben@uni.example","share_mode":"free",)"
         R"("paused":false,"same_class_alert":false}])";
}

// Two requests overlap: a list asked for before the removal, and the removal itself. The old list
// still names Ben, and changedHere in friendAction must make admit refuse it.
TEST_F(FriendsActionsTest, AListOnItsWayBeforeAFriendIsRemovedNeverBringsTheFriendBack) {
  ScriptedService service;
  model = signedInModel(service);
  const std::string list = "/rest/v1/rpc/list_friends";
  const std::string remove = "/rest/v1/rpc/remove_friend";
  service.reply(list, bensRow("friend"));
  service.reply("/rest/v1/rpc/friends_schedules", "[]");
  runTask(model->refreshFriends());
  const std::string ben = lower(benID);
  ASSERT_EQ(model->friends.state().friends, std::vector<std::string>{ben});

  // A refresh the backend answered before the removal reached it, its reply arriving after.
  service.hold("POST", list);
  // The second list read. Waiting until it is held makes sure that it took its number from
  // friendReads before the removal.
  const Task refresh = Task::start(model->refreshFriends());
  runMainQueueUntil([&] { return service.held("POST", list) == 1; });
  service.reply(remove, "null");
  service.hold("POST", remove);
  // The store drops Ben and the backend is then called. With that call held, friendAction cannot
  // reach its own refresh, which might hide an old list wrongly applied.
  model->friends.remove(ben);
  runMainQueueUntil([&] { return service.held("POST", remove) == 1; });
  service.release("POST", list);
  // The list is applied or refused after its reply is in, so the refresh has to run to its end
  // before the check.
  runMainQueueUntil([&] { return refresh.isFinished(); });
  EXPECT_TRUE(model->friends.state().friends.empty()) << "the older list brought the removed friend back";

  // From here the backend lists no friends. Once released, the removal ends and friendAction makes
  // the third read.
  service.reply(list, "[]");
  service.release("POST", remove);
  runMainQueueUntil([&] { return service.countTo(list) == 3; });
  // refreshFriendsOf asks for the blocked users after dealing with the lists, so a third such
  // request shows that the third list has been handled.
  runMainQueueUntil([&] { return service.countTo("/rest/v1/rpc/list_blocked") == 3; });
  EXPECT_TRUE(model->friends.state().friends.empty());
}

// Declining takes the request out of the store at once. The call then fails, friendAction shows
// the toast and refreshes, and the unchanged reply puts the request back.
TEST_F(FriendsActionsTest, AFailedAnswerShowsItsToastAndTheRefreshBringsTheRequestBack) {
  ScriptedService service;
  model = signedInModel(service);
  service.reply("/rest/v1/rpc/list_friends", bensRow("incoming"));
  service.reply("/rest/v1/rpc/friends_schedules", "[]");
  runTask(model->refreshFriends());
  const std::string ben = lower(benID);
  ASSERT_EQ(model->friends.state().incoming, std::vector<std::string>{ben});

  model->friends.decline(ben);
  EXPECT_TRUE(model->friends.state().incoming.empty()) << "optimistic";
  // friendAction shows the toast before it reads the list a second time. That read may still be
  // under way here, so the refilled list gets a wait of its own below.
  runMainQueueUntil([&] { return model->toast.get() && service.countTo("/rest/v1/rpc/list_friends") == 2; });
  EXPECT_EQ(model->toast.get()->text, "Could not answer the invitation. Try again.");
  runMainQueueUntil([&] { return !model->friends.state().incoming.empty(); });
  EXPECT_EQ(model->friends.state().incoming, std::vector<std::string>{ben});
  // The answer names the relation, in the lowercase form that applyFriendRows kept in refID, and
  // not Ben's account id.
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/respond_friend_request").front(),
            R"({"p_friendship":")" + lower(relationB) + R"(","p_accept":false})");
  // Answering uses friendsAndFeed, so the notifications are read after the friends.
  runMainQueueUntil([&] { return service.countTo("/rest/v1/notifications") == 1; });

  model->friends.remove(ben);
  runMainQueueUntil([&] { return service.countTo("/rest/v1/rpc/remove_friend") == 1; });
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/remove_friend").front(), R"({"p_friend":")" + ben + R"("})")
      << "the account id, not the relation";
  // No relation is known for this id, so there is nothing to cancel. Waiting for the toast of the
  // failed removal gives a stray request time to appear before the count is checked.
  model->friends.cancel("unknown-id");
  runMainQueueUntil([&] { return model->toast.get()->text == "Could not remove your friend. Try again."; });
  EXPECT_EQ(service.countTo("/rest/v1/rpc/cancel_friend_request"), 0) << "no relation id known";
}

// The pause is kept and stored although the update fails; syncSharingOf reports the failure and
// neither reverts nor refreshes.
TEST_F(FriendsActionsTest, AFailedSharingChangeStaysOnTheDeviceWithItsToastAndNoRefresh) {
  ScriptedService service;
  model = signedInModel(service);
  model->friends.mutateState([](FriendsState& state) { state.paused = true; });
  runMainQueueUntil([&] { return static_cast<bool>(model->toast.get()); });
  EXPECT_EQ(model->toast.get()->text, "Your sharing choice is saved on this device but could not be synced.");
  // One change sends one update, with no second try after the failure.
  EXPECT_EQ(service.bodiesTo("/rest/v1/profiles").size(), 1u);
  EXPECT_TRUE(model->friends.state().paused);
  EXPECT_TRUE(loadStored<FriendsState>("quorvel.friends.v1")->paused);
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 0);
}

// The changes fall at 0, 0.1 and 0.2 seconds, so their refreshes would be due at 0.35, 0.45 and
// 0.55. No read by 0.54 shows that the first two were cancelled; at 0.56 the last one runs.
TEST_F(FriendsActionsTest, ABurstOfChannelChangesRefreshesOnceAThirdOfASecondAfterTheLast) {
  ScriptedService service;
  model = signedInModel(service);
  for (int change = 0; change < 3; ++change) {
    if (change > 0) clock->advance(0.1);
    model->scheduleFriendsRefresh();
  }
  clock->advance(0.34);
  MainQueue::shared().runReady();
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 0);
  clock->advance(0.02);
  // The probe reaches the task held in the model, so the test can wait until friends and
  // notifications have both been read before it counts.
  const Task refresh = AppModelProbe::friendsRefresh(*model);
  runMainQueueUntil([&] { return refresh.isFinished(); });
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 1);
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 1) << "the feed follows";
}

}  // namespace
}  // namespace quorvel
