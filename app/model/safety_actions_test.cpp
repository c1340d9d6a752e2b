// Blocks and reports: the blocked list read from the backend, the block and unblock
// toasts with what each refreshes, the e-mail block's outcomes, and the report's body
// and outcomes. Also the report reasons the report sheet lists.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using SafetyActionsTest = AppModelTest;

TEST_F(SafetyActionsTest, BlockedRowsBecomeEntriesAndAFailedReadKeepsTheList) {
  ScriptedService service;
  model = signedInModel(service);
  service.reply("/rest/v1/rpc/list_blocked",
                R"([{"user_id":"AAAAAAAA-0000-4000-8000-000000000001","name":"Ana Silva","email":null},)"
                R"({"user_id":null,"name":"","email":"spam@x.example"},{"name":"","email":null}])");
  runTask(model->refreshBlocked());
  const std::vector<BlockedUser> expected = {
      {.id = "aaaaaaaa-0000-4000-8000-000000000001", .name = "Ana Silva", .email = std::nullopt, .isAccount = true},
      {.id = "email:spam@x.example", .name = "", .email = "spam@x.example", .isAccount = false},
      {.id = "email:", .name = "", .email = std::nullopt, .isAccount = false},
  };
  EXPECT_EQ(model->blocked.get(), expected);
  // A label is the first word of the name, then the address when the name is empty, and an empty
  // text when there is neither.
  EXPECT_EQ(model->blocked.get()[0].label(), "Ana");
  EXPECT_EQ(model->blocked.get()[1].label(), "spam@x.example");
  EXPECT_EQ(model->blocked.get()[2].label(), "");
  // The two entries blocked by address are left out, since their ids are not user ids.
  EXPECT_EQ(model->blockedAccountIDs(), std::set<std::string>{"aaaaaaaa-0000-4000-8000-000000000001"});

  // A failed read must not look like an empty list: with status 500 the three entries from the
  // first read stay.
  service.reply("/rest/v1/rpc/list_blocked", "{}", 500);
  runTask(model->refreshBlocked());
  EXPECT_EQ(model->blocked.get(), expected);
}

TEST_F(SafetyActionsTest, BlockingAnAccountRefreshesThenConfirmsAndAFailureRefreshesNothing) {
  ScriptedService service;
  model = signedInModel(service);
  // No reply is scripted for block_user yet, so this block fails. The toast uses the first word
  // only and skips the leading spaces: "  Ana Maria Silva" gives "Ana".
  EXPECT_FALSE(runTask(model->blockUser("aaaa", "  Ana Maria Silva")));
  EXPECT_EQ(model->toast.get()->text, "Could not block Ana. Try again.");
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 0);

  service.reply("/rest/v1/rpc/block_user", "null");
  // Three spaces hold no first word to take, so the whole name goes into the toast: three spaces
  // and then " is blocked" make the four leading spaces expected below.
  EXPECT_TRUE(runTask(model->blockUser("aaaa", "   ")));
  EXPECT_EQ(model->toast.get()->text, "    is blocked") << "a name of spaces is used as it is";
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/block_user").back(), R"({"p_user":"aaaa"})");
  // These are exact counts over both calls so far, so they show one refresh for the block that
  // worked and none for the one that failed.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 1);
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_blocked"), 1);
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 1);
  clock->advance(2.4);
  EXPECT_FALSE(model->toast.get()) << "a confirmation stays 2.4 s";

  // The toast ran out just above, so an empty toast after this call means that the signed-out
  // block showed no failure text either, unlike the failed block at the start.
  model->onboarding.setSession(false);
  EXPECT_FALSE(runTask(model->blockUser("aaaa", "Ana")));
  EXPECT_FALSE(model->toast.get()) << "signed out nothing is shown";
}

TEST_F(SafetyActionsTest, UnblockingUsesTheAccountOrTheAddressAndNamesTheEntry) {
  ScriptedService service;
  model = signedInModel(service);
  const BlockedUser account{.id = "aaaa", .name = "Ana Silva", .email = std::nullopt, .isAccount = true};
  // The entry with the least in it, as the blocked list produces it for a row with neither account
  // nor address.
  const BlockedUser address{.id = "email:", .name = "", .email = std::nullopt, .isAccount = false};
  // Without a scripted reply the unblock fails, and the list is not read again because nothing has
  // changed on the backend.
  runTask(model->unblock(account));
  EXPECT_EQ(model->toast.get()->text, "Could not unblock Ana. Try again.");
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_blocked"), 0);

  service.reply("/rest/v1/rpc/unblock_user", "null");
  service.reply("/rest/v1/rpc/unblock_email", "null");
  runTask(model->unblock(account));
  EXPECT_EQ(model->toast.get()->text, "Ana is unblocked");
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_blocked"), 1);
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_meetups"), 1);
  // With isAccount false the call goes to unblock_email. An absent address is sent as an empty
  // string, not as null or a dropped key, and the empty label leaves the toast starting with a
  // space.
  runTask(model->unblock(address));
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/unblock_email").back(), R"({"p_email":""})");
  EXPECT_EQ(model->toast.get()->text, " is unblocked");
}

TEST_F(SafetyActionsTest, AnOlderBlockedListArrivingAfterAnUnblockNeverShowsTheEntryAgain) {
  ScriptedService service;
  model = signedInModel(service);
  const std::string list = "/rest/v1/rpc/list_blocked";
  const std::string ana = R"([{"user_id":"AAAAAAAA-0000-4000-8000-000000000001","name":"Ana Silva","email":null}])";
  service.reply(list, ana);
  runTask(model->refreshBlocked());
  // An assertion that stops the test, because front() is called on this list below and must not
  // meet an empty one.
  ASSERT_EQ(model->blocked.get().size(), 1u);

  // A friends refresh read the list before the unblock reached the backend; its reply comes last.
  service.hold("POST", list);
  // This read is held on its way, so it stands for a reply that was asked for before the unblock.
  const Task older = Task::start(model->refreshBlocked());
  runMainQueueUntil([&] { return service.held("POST", list) == 1; });
  service.reply("/rest/v1/rpc/unblock_user", "null");
  const Task unblock = Task::start(model->unblock(model->blocked.get().front()));
  // The second held request is the unblock's own refresh. Waiting for it fixes the order: the
  // older read is first in line and the newer one second.
  runMainQueueUntil([&] { return service.held("POST", list) == 2; });
  // The body is set after both requests are held and changed between the two releases, so the
  // newer read answers with an empty list and the older one, further down, still with Ana.
  service.reply(list, "[]");
  service.releaseLatest("POST", list);
  runMainQueueUntil([&] { return unblock.isFinished(); });
  EXPECT_TRUE(model->blocked.get().empty());

  // Now the older read ends last, with a valid reply. Taking whichever reply arrives last would
  // show Ana as blocked again, so the order of asking has to decide, not the order of arrival.
  service.reply(list, ana);
  service.release("POST", list);
  runMainQueueUntil([&] { return older.isFinished(); });
  EXPECT_TRUE(model->blocked.get().empty()) << "the older list put Ana back";
}

// The reply is a bare JSON string, so the quotes belong to the scripted body. The word is compared
// exactly: "Blocked" with a capital fails, and so does an object that carries the right word
// inside.
TEST_F(SafetyActionsTest, TheEmailBlockTurnsItsStatusWordIntoAnOutcome) {
  ScriptedService service;
  model = signedInModel(service);
  const std::vector<std::pair<std::string, BlockEmailOutcome>> cases = {
      {R"("blocked")", BlockEmailOutcome::blocked}, {R"("invalid_email")", BlockEmailOutcome::invalidEmail},
      {R"("self")", BlockEmailOutcome::ownEmail},   {R"("limit")", BlockEmailOutcome::limit},
      {R"("Blocked")", BlockEmailOutcome::failed},  {R"({"status":"blocked"})", BlockEmailOutcome::failed},
  };
  for (const auto& [reply, expected] : cases) {
    service.reply("/rest/v1/rpc/block_email", reply);
    EXPECT_EQ(runTask(model->blockEmail("Spam@X.example")), expected) << reply;
  }
  // The address goes out as typed, capitals included; nothing on the device lowercases it first.
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/block_email").front(), R"({"p_email":"Spam@X.example"})");
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_friends"), 1) << "only a block refreshes";
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_blocked"), 2) << "by itself and in the friends refresh";
  // The outcome is handed back to the caller, and no toast is shown for any of the six replies.
  EXPECT_FALSE(model->toast.get());
}

// Optional keys are dropped when they have no value, but p_details is sent even when empty. A
// status that is unknown or absent counts as failed, so only a clear "sent" is reported as
// success.
TEST_F(SafetyActionsTest, AReportSendsOnlyTheKeysItHasAndReadsItsStatus) {
  ScriptedService service;
  model = signedInModel(service);
  const std::vector<std::pair<std::string, ReportOutcome>> cases = {
      {R"({"status":"sent"})", ReportOutcome::sent},
      {R"({"status":"limit"})", ReportOutcome::limit},
      {R"({"status":"queued"})", ReportOutcome::failed},
      {R"({})", ReportOutcome::failed},
  };
  for (const auto& [reply, expected] : cases) {
    service.reply("/rest/v1/rpc/report_user", reply);
    EXPECT_EQ(runTask(model->reportUser("aaaa", ReportReason::impersonation, "", std::nullopt, std::nullopt)), expected)
        << reply;
  }
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/report_user").front(),
            R"({"p_user":"aaaa","p_reason":"impersonation","p_details":""})");
  // The details hold a real line break, while the expected body is a raw string, where \n is the
  // two-character JSON escape.
  runTask(model->reportUser("aaaa", ReportReason::spam, "It keeps\nhappening", "m-1", "msg-2"));
  EXPECT_EQ(
      service.bodiesTo("/rest/v1/rpc/report_user").back(),
      R"({"p_user":"aaaa","p_reason":"spam","p_details":"It keeps\nhappening","p_meetup":"m-1","p_message":"msg-2"})");

  model->onboarding.setSession(false);
  EXPECT_EQ(runTask(model->reportUser("aaaa", ReportReason::other, "", std::nullopt, std::nullopt)),
            ReportOutcome::failed);
  // Four reports from the loop and the spam report make five, so the signed-out one failed without
  // reaching the backend.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/report_user"), 5);
}

TEST(ReportReasonTest, ListsTheReasonsInTheSheetsOrderWithTheirWordsAndTitles) {
  const std::vector<std::tuple<ReportReason, std::string_view, std::string_view>> expected = {
      {ReportReason::spam, "spam", "Spam"},
      {ReportReason::harassment, "harassment", "Harassment or bullying"},
      {ReportReason::inappropriate, "inappropriate", "Inappropriate content"},
      {ReportReason::impersonation, "impersonation", "Pretending to be someone else"},
      {ReportReason::other, "other", "Something else"},
  };
  // The sizes have to agree before the loop, which indexes both lists with the same counter.
  ASSERT_EQ(allReportReasons.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const auto& [reason, word, title] = expected[index];
    EXPECT_EQ(allReportReasons[index], reason);
    EXPECT_EQ(rawValue(reason), word);
    EXPECT_EQ(reportReasonTitle(reason), title);
    EXPECT_EQ(reportReason(word), reason);
  }
  // Parsing is exact, so the title "Spam" is no substitute for the word "spam", and an unknown
  // word gives no reason instead of falling back to other.
  for (std::string_view unknown : {"Spam", "", "abuse"}) EXPECT_EQ(reportReason(unknown), std::nullopt) << unknown;
}

}  // namespace
}  // namespace quorvel
