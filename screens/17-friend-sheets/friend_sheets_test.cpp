// The friend sheets on the real app model without a backend to reach: the friend's day
// beside the student's, the e-mail invitation's checks and heights, the report sheet,
// the blocked list's field, the classmates' rules and the meetup time rules.
#include "app/model/testing/scripted_service.h"
#include "model/friends_store.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/testing/friends_test_support.h"
#include "screens/17-friend-sheets/blocked_users_sheet.h"
#include "screens/17-friend-sheets/classmates_sheet.h"
#include "screens/17-friend-sheets/friend_day_grid.h"
#include "screens/17-friend-sheets/friend_detail_sheet.h"
#include "screens/17-friend-sheets/invite_sheet.h"
#include "screens/17-friend-sheets/meet_invite_rules.h"
#include "screens/17-friend-sheets/report_sheet.h"

namespace quorvel {
namespace {

// Adds nothing to FriendsTest; it gives these tests their own name and serves as the base of
// ReportSendingTest.
class FriendSheetsTest : public FriendsTest {};

// 10 March 2025 is a Monday, so weekday 0 to 6 runs from Monday to Sunday of that week and 7 is
// the Monday after.
Date at(int weekday, int hour, int minute) { return *Calendar::current().date(2025, 3, 10 + weekday, hour, minute); }

TEST_F(FriendSheetsTest, TheDayGridShowsBusyCardsForFreeTimeOnlyAndTheFullClassesOtherwise) {
  Account friendOf = friendAccount("f", "Ana Maria", {{0, "10:00", "11:00"}, {0, "13:00", "13:44"}});
  friendOf.schedule[0].subject = "Statistics";
  friendOf.schedule[0].room = "B12";
  // The slot has a real subject and room, so the checks show that cardItem hides them and not
  // merely that they were missing.
  const ClassItem busy = FriendDayGrid::cardItem(friendOf.schedule[0], friendOf.fullSchedule);
  EXPECT_EQ(busy.subject, "Busy");
  EXPECT_EQ(busy.color, SubjectColor::slate);
  EXPECT_EQ(busy.customHex, "#8E8E93");
  EXPECT_EQ(busy.room, "");
  // Only the sharing level differs in this copy, so the change from "Busy" to "Statistics" comes
  // from that flag alone.
  Account sharingAll = friendOf;
  sharingAll.fullSchedule = true;
  const ClassItem full = FriendDayGrid::cardItem(sharingAll.schedule[0], sharingAll.fullSchedule);
  EXPECT_EQ(full.subject, "Statistics");
  EXPECT_EQ(full.room, "B12");
  EXPECT_EQ(full.id, "0-10:00-11:00");

  const FriendDayGrid grid{.account = friendOf, .day = 0};
  std::vector<std::pair<std::int64_t, std::int64_t>> windows;
  for (const Interval& window : grid.windows(*model)) windows.emplace_back(window.s, window.e);
  // In minutes, 480 to 600 is 08:00 to 10:00, 660 to 780 is 11:00 to 13:00, and 824 to 1140 is
  // 13:44 to 19:00. The gaps are exactly what the two Monday classes leave of the timeline.
  EXPECT_EQ(windows, (std::vector<std::pair<std::int64_t, std::int64_t>>{{480, 600}, {660, 780}, {824, 1140}}));
  EXPECT_TRUE((FriendDayGrid{.account = friendOf, .day = 1}.windows(*model).empty()))
      << "nobody has anything on Tuesday";
  // Pausing must empty both the windows and the slots, although the account still carries its
  // schedule.
  friendOf.paused = true;
  EXPECT_TRUE((FriendDayGrid{.account = friendOf, .day = 0}.windows(*model).empty()));
  EXPECT_TRUE((FriendDayGrid{.account = friendOf, .day = 0}.friendSlots(*model).empty()));
}

TEST_F(FriendSheetsTest, TheDetailSheetShowsTheFriendAndRemovesThemOnConfirmation) {
  Account friendOf = friendAccount("f", "Ana Maria", {{0, "10:00", "11:00"}});
  setPeople({friendOf}, {"f"});
  // The sheet is also entered in the model, so the last check can tell that removing really
  // cleared it.
  model->presentSheet(AppSheet{AppSheet::FriendDetail{.friendID = "f"}});
  auto sheet = show([] { return FriendDetailSheet("f"); });
  EXPECT_TRUE(sheet->shows("Shares free time only"));
  EXPECT_TRUE(sheet->shows("Busy"));
  // 08:00 to 10:00 before the only class. That class is on a Monday, so the check also relies on
  // the sheet opening on the clock's weekday with the clock on a Monday.
  EXPECT_TRUE(sheet->shows("Free together, 2h"));
  EXPECT_TRUE(sheet->shows("Dashed blocks are times you are both free."));
  sheet->tap(ViewTester::text("Remove Friend"));
  EXPECT_TRUE(sheet->shows("Remove Ana?"));
  // Cancelling has to leave the friend in the store, which the next line checks before the removal
  // is tried in earnest.
  sheet->tap(ViewTester::text("Cancel"));
  EXPECT_EQ(model->friends.state().friends, (std::vector<std::string>{"f"}));
  // The first tap opens the dialog, the second presses its button, which has the same words.
  sheet->tap(ViewTester::text("Remove Friend"));
  sheet->tap(ViewTester::text("Remove Friend"));
  EXPECT_TRUE(model->friends.state().friends.empty());
  EXPECT_FALSE(model->sheet.get()) << "removing closes the sheet";
}

TEST_F(FriendSheetsTest, APausedFriendShowsNothingOfTheirSchedule) {
  Account friendOf = friendAccount("f", "Pia Reis", {{0, "10:00", "11:00"}});
  friendOf.paused = true;
  // Full sharing is switched on to show that paused wins over it, both in the header and in the
  // grid.
  friendOf.fullSchedule = true;
  setPeople({friendOf}, {"f"});
  auto sheet = show([] { return FriendDetailSheet("f"); });
  EXPECT_TRUE(sheet->shows("Paused sharing"));
  EXPECT_TRUE(sheet->shows("Pia paused sharing, so their schedule is hidden for now."));
  EXPECT_FALSE(sheet->shows("Class"));
}

TEST_F(FriendSheetsTest, TheInviteSheetChecksTheAddressAndKeepsItsHeight) {
  // Each step has its own height, and a message adds 25 to the plain one: 190 becomes 215.
  EXPECT_EQ(inviteSheetHeight({.sent = true}), 250);
  EXPECT_EQ(inviteSheetHeight({.noAccount = true}), 400);
  EXPECT_EQ(inviteSheetHeight({}), 190);
  EXPECT_EQ(inviteSheetHeight({.hasMessage = true}), 215);

  auto sheet = show([] { return InviteSheet(); });
  // Showing the sheet is enough to write the first step's height into the model. From here on the
  // height follows the message as it comes and goes.
  EXPECT_EQ(model->inviteSheetHeight.get(), 190);
  EXPECT_FALSE(sheet->find(ViewTester::label("Send invitation")).enabled);
  // Surrounding spaces and capitals do not keep the button disabled.
  sheet->type(ViewTester::label("Email"), "  Ana@Uni.Example ");
  EXPECT_TRUE(sheet->find(ViewTester::label("Send invitation")).enabled);
  // The address passes the check, so the message that follows is about the missing sign-in and not
  // about the address.
  sheet->tap(ViewTester::label("Send invitation"));
  EXPECT_TRUE(sheet->shows("Sign in with your account to invite friends."));
  EXPECT_EQ(model->inviteSheetHeight.get(), 215);
  sheet->type(ViewTester::label("Email"), "not an address");
  EXPECT_FALSE(sheet->shows("Sign in with your account to invite friends.")) << "a keystroke clears the message";
  EXPECT_EQ(model->inviteSheetHeight.get(), 190);
  // Submitting from the field takes the same check as the button, so a malformed address gets a
  // message instead of being sent.
  sheet->submit(ViewTester::label("Email"));
  EXPECT_TRUE(sheet->shows("Enter a valid email address."));
  EXPECT_EQ(model->inviteSheetHeight.get(), 215);
  sheet->tap(ViewTester::label("Clear"));
  EXPECT_FALSE(sheet->shows("Enter a valid email address.")) << "clearing the field clears its error";
  EXPECT_EQ(model->inviteSheetHeight.get(), 190);
}

// The sheet that ended on a taller step must not hand that height to the next invitation,
// which would open tall and shrink under the student's finger.
TEST_F(FriendSheetsTest, AClosedInviteSheetLeavesTheHeightOfItsFirstStepForTheNext) {
  model->presentSheet(AppSheet{AppSheet::Plain::invite});
  AppModel* shown = model.get();
  // The invitation is on screen only while the model has a sheet, so clearing model.sheet takes
  // the view away as closing it would.
  auto screen = show([shown] { return shown->sheet.get() ? InviteSheet() : views::EmptyView(); });
  // Puts the height where the "sent" step would leave it, at 250, without having to send anything.
  model->inviteSheetHeight.set(inviteSheetHeight({.sent = true}));
  model->sheet.set(std::nullopt);
  // The view goes away while the screen settles, and only then can the height be back at 190.
  screen->settle();
  EXPECT_EQ(model->inviteSheetHeight.get(), inviteSheetHeight({}));
}

TEST_F(FriendSheetsTest, TheReportSheetNeedsAReasonAndCutsTheDetails) {
  auto sheet = show([] { return ReportSheet(ReportTarget::person("u1", "Rui Costa")); });
  // The question uses the first name only, although the target carries the full one.
  EXPECT_TRUE(sheet->shows("Why are you reporting Rui?"));
  EXPECT_FALSE(sheet->find(ViewTester::text("Send")).enabled);
  sheet->tap(ViewTester::text("Harassment or bullying"));
  EXPECT_TRUE(sheet->find(ViewTester::text("Send")).enabled);
  // 600 characters go in and the field is to keep the first 500.
  sheet->type(ViewTester::label("Tell us what happened"), std::string(600, 'x'));
  EXPECT_TRUE(sheet->shows(std::string(500, 'x')));
  sheet->tap(ViewTester::text("Send"));
  // There is no backend to reach, so sending fails. The toast says so and the sheet stays, which
  // lets the student try again.
  EXPECT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "Could not send the report. Try again.");
  EXPECT_TRUE(sheet->shows("Why are you reporting Rui?")) << "the sheet stays open";

  // The same person twice gives two ids, so a second report counts as a new item to present.
  EXPECT_NE(ReportTarget::person("u1", "A").id, ReportTarget::person("u1", "A").id);
  // The order matters as well as the roles: the destructive button comes first, then cancel.
  const std::vector<DialogButton> actions = blockConfirmationActions([] {});
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].title, "Block");
  EXPECT_EQ(actions[0].role, DialogButton::Role::destructive);
  EXPECT_EQ(actions[1].role, DialogButton::Role::cancel);
}

// Signed in against a scripted service, which outlives the model's last request.
class ReportSendingTest : public FriendSheetsTest {
protected:
  ScriptedService service;
  // The base set-up runs first, then its model is replaced by one signed in against the scripted
  // service. The tests below use the replacement.
  void SetUp() override {
    FriendSheetsTest::SetUp();
    model = signedInModel(service);
  }
};

TEST_F(ReportSendingTest, TheSheetClosesOnlyThroughItsButtonsWhileTheReportIsSent) {
  constexpr const char* reportPath = "/rest/v1/rpc/report_user";
  // The answer is scripted but the request is held, so the sheet can be examined between sending
  // and the reply. Without the hold that state could pass before a check sees it.
  service.reply(reportPath, R"({"status":"sent"})");
  service.hold("POST", reportPath);
  // A small page with its own target state stands in for the friend sheet, since reportSheet needs
  // a view to attach to and a state that opens it.
  auto host = show([] {
    return views::Component([](ViewContext& context) {
      const State<std::optional<ReportTarget>> item = context.state("target", std::optional<ReportTarget>());
      View page = views::Button("Report Rui", [item] { item.set(ReportTarget::person("u1", "Rui Costa")); });
      reportSheet(page, item);
      return page;
    });
  });
  host->tap(ViewTester::text("Report Rui"));
  // Dismissing works at this point, which makes the refusal further down a result of the sending
  // and not of the sheet itself.
  host->dismissPresentation();
  EXPECT_FALSE(host->shows("Why are you reporting Rui?")) << "before sending a swipe closes it";

  // Opens the sheet a second time, after the dismissal, with a fresh target.
  host->tap(ViewTester::text("Report Rui"));
  host->tap(ViewTester::text("Spam"));
  host->tap(ViewTester::text("Send"));
  // The request travels in real time, so the test polls every 0.05 seconds until the service holds
  // exactly one POST, and gives up after 30 seconds.
  runAlongRealTimeUntil([&] { return service.held("POST", reportPath) == 1; }, 0.05, std::chrono::seconds(30),
                        [] { return "the report never reached the service"; });
  host->settle();
  EXPECT_TRUE(host->shows("Sending\u2026"));
  // The tester throws when a presentation refuses to be dismissed, so the exception is the proof.
  EXPECT_THROW(host->dismissPresentation(), std::logic_error) << "no swipe while the report is on its way";
  // The rendered layer is checked too: it has no drag marker and its scrim is a bare element.
  EXPECT_EQ(host->page().layer.find("data-sheet-drag"), std::string::npos);
  EXPECT_NE(host->page().layer.find(R"(<div class="scrim"></div>)"), std::string::npos)
      << "the scrim takes no tap either";

  // Lets the held request go, so the scripted "sent" answer arrives.
  service.release("POST", reportPath);
  runAlongRealTimeUntil(
      [&] {
        // The page is settled on each poll so that it can take in the answer. The toast is tested
        // for presence before its text is read.
        host->settle();
        return model->toast.get() && model->toast.get()->text == "Report sent. Thank you.";
      },
      0.05, std::chrono::seconds(30), [] { return "the report was never answered"; });
  EXPECT_FALSE(host->shows("Why are you reporting Rui?"));
}

TEST_F(FriendSheetsTest, TheBlockedListChecksTheAddressBeforeSending) {
  auto sheet = show([] { return BlockedUsersSheet(); });
  EXPECT_TRUE(sheet->shows("Nobody blocked"));
  // The field stays the same view from the first keystroke on, so the page keeps typing into it.
  const std::string fieldPath = sheet->find(ViewTester::label("Email address")).path;
  sheet->type(ViewTester::label("Email address"), "n");
  // An equal path means that the hint appearing with the first letter did not replace the field.
  EXPECT_EQ(sheet->find(ViewTester::label("Email address")).path, fieldPath);
  EXPECT_TRUE(sheet->shows("Works even if that person has no account yet: they will be blocked as soon as they join."));
  // Input of spaces counts as empty: no message, in contrast to "nope" below.
  sheet->type(ViewTester::label("Email address"), "   ");
  sheet->submit(ViewTester::label("Email address"));
  EXPECT_FALSE(sheet->shows("Enter a valid email address.")) << "spaces only do nothing";
  sheet->type(ViewTester::label("Email address"), "nope");
  sheet->tap(ViewTester::label("Block"));
  EXPECT_TRUE(sheet->shows("Enter a valid email address."));
  // The padded address gets past the format check, so the failure shown is that of the request.
  // The field afterwards still has the text as typed, spaces included.
  sheet->type(ViewTester::label("Email address"), " someone@uni.example ");
  sheet->tap(ViewTester::label("Block"));
  EXPECT_TRUE(sheet->shows("Could not block it. Check your connection and try again.")) << "signed out";
  EXPECT_TRUE(sheet->shows(" someone@uni.example ")) << "the address stays";

  // Fills the model's list directly. An entry for a bare address is shown by its e-mail, an entry
  // with an account by its name.
  model->blocked.set({BlockedUser{.id = "email:x@uni.example", .email = "x@uni.example"},
                      BlockedUser{.id = "u1", .name = "Rui Costa", .isAccount = true}});
  sheet->settle();
  EXPECT_TRUE(sheet->shows("x@uni.example"));
  EXPECT_TRUE(sheet->shows("Rui Costa"));
}

TEST_F(FriendSheetsTest, ClassmatesOfAClassLeaveOutClassesThatAreOffThatDay) {
  // bob's id sorts before Alice's, so Alice coming first in the result shows that the order is by
  // name and not by id.
  Account kept = friendAccount("aaaaaaaa-0000-0000-0000-000000000001", "bob");
  Account alice = friendAccount("aaaaaaaa-0000-0000-0000-000000000002", "Alice");
  setPeople({kept, alice}, {kept.id, alice.id});
  // Monday 08:00 lies within bob's class, which makes his status depend on whether his row is
  // kept.
  setTime(0, 8, 0);
  // bob's id arrives in capitals while his account has it in lower case, so he is found only if
  // the ids are normalised.
  const std::vector<ClassmateRow> rows = {
      {.friendID = "AAAAAAAA-0000-0000-0000-000000000001",
       .day = 0,
       .startTime = "08:00:00",
       .endTime = "09:30:00",
       .classID = "C1"},
      {.friendID = "aaaaaaaa-0000-0000-0000-000000000002",
       .day = 3,
       .startTime = "10:00:00",
       .endTime = "11:00:00",
       .classID = "C2"},
  };
  const std::vector<Classmate> mates = classClassmates(*model, "Statistics", at(0, 0, 0), rows);
  // Both friends have empty plans, so neither can be left out: an empty plan is no evidence that a
  // class is off.
  ASSERT_EQ(mates.size(), 2u);
  EXPECT_EQ(mates[0].acc.name, "Alice");
  EXPECT_EQ(mates[0].status, "Also has this class");
  EXPECT_EQ(mates[1].acc.name, "bob");
  EXPECT_EQ(mates[1].status, "Also has this class") << "an empty shared schedule keeps no class of today";
  // 09:29 is the last minute of bob's class, which ends at 09:30.
  setTime(0, 9, 29);
  // The date is Tuesday but the clock is still on Monday. No row is removed then, and the status
  // follows the clock, so bob's Monday class counts as running.
  EXPECT_EQ(classClassmates(*model, "Statistics", at(1, 0, 0), rows)[1].status, "Also here now")
      << "another date keeps every row";
}

TEST_F(FriendSheetsTest, MeetupRulesJudgeFreeTimeAndWordTheClashes) {
  // Daz's class ends just as the meetup starts at 14:00, while Rui's runs on to 16:00. Only Rui
  // clashes.
  Account daz = friendAccount("d", "Daz Silva", {{0, "13:00", "14:00"}});
  Account rui = friendAccount("r", "Rui", {{0, "13:00", "16:00"}});
  Account eva = friendAccount("e", "Eva");
  eva.paused = true;
  setPeople({daz, rui, eva}, {"d", "r", "e"});
  MeetInviteRules rules{.model = WeakAppModel(*model),
                        .draft = {.day = "Monday"},
                        .time = at(0, 14, 0),
                        .endTime = at(0, 15, 0),
                        .selected = {"d", "r"}};
  EXPECT_EQ(rules.weekdayIndex(), 0);
  EXPECT_TRUE(rules.isFree(daz)) << "a class ending at 14:00 does not clash";
  // 13:30 to 14:30 overlaps Daz's class by half an hour, so the same friend is free or not
  // depending on the range passed in.
  EXPECT_FALSE(rules.isFree(daz, 13 * 60 + 30, 14 * 60 + 30));
  // Eva has no classes at all, yet a paused friend is not reported as free.
  EXPECT_FALSE(rules.isFree(eva));
  EXPECT_EQ(rules.listedFriends().size(), 2u) << "Eva is paused and not chosen";
  ASSERT_TRUE(rules.conflicts());
  EXPECT_EQ(rules.conflictMessage(*rules.conflicts()), "Rui is not free from 14:00 to 15:00.");
  // Several names take commas, a final "and" and the plural verb. First names are used, so "Daz
  // Silva" becomes "Daz".
  EXPECT_EQ(rules.conflictMessage({daz, rui, eva}), "Daz, Rui and Eva are not free from 14:00 to 15:00.");
  EXPECT_EQ(MeetInviteRules::joinedNames({"A", "B"}), "A and B");

  // Weekday names are matched with their capital. "monday" is not recognised, so the index falls
  // back to the clock's Wednesday, 2.
  rules.draft.day = "monday";
  setTime(2, 12, 0);
  EXPECT_EQ(rules.weekdayIndex(), 2) << "no weekday name: today's";
  // The end at 13:00 is now before the start at 14:00. conflicts answers with no value, which is
  // different from an empty list of clashes.
  rules.endTime = at(0, 13, 0);
  EXPECT_FALSE(rules.conflicts()) << "an end before the start keeps the previous list";

  // The default is one hour later but stays within the day: 23:15 gives 23:59 and not 00:15, while
  // 09:00 gives 10:00.
  EXPECT_EQ(MeetInviteRules::defaultEnd(at(0, 23, 15)).secondsSinceReferenceDate,
            at(0, 23, 59).secondsSinceReferenceDate);
  EXPECT_EQ(MeetInviteRules::defaultEnd(at(0, 9, 0)).secondsSinceReferenceDate, at(0, 10, 0).secondsSinceReferenceDate);

  // Starts from fresh rules because the ones above have had their day and end time changed.
  MeetInviteRules monday{
      .model = WeakAppModel(*model), .draft = {.day = "Monday"}, .time = at(0, 14, 0), .endTime = at(0, 15, 0)};
  EXPECT_EQ(monday.meetingStart(at(0, 13, 0)).secondsSinceReferenceDate, at(0, 14, 0).secondsSinceReferenceDate);
  // Thirty seconds past the start is already too late, so the meeting moves seven days on to the
  // next Monday at 14:00.
  EXPECT_EQ(monday.meetingStart(at(0, 14, 0) + 30).secondsSinceReferenceDate, at(7, 14, 0).secondsSinceReferenceDate)
      << "a start that has passed goes to next week";
}

}  // namespace
}  // namespace quorvel
