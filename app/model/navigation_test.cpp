// Sheets on screen and parked, panel work and the scan badges, the delayed sheet, the
// item editor and the tab navigation.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/day_key.h"
#include "model/schedule_store.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/notif.h"

namespace quorvel {
namespace {

using NavigationTest = AppModelTest;

// The scans are the sheets that can carry a badge; invite and myCode stand for sheets without one.
const AppSheet scanSheet{AppSheet::Scan{ScanMode::add}};
const AppSheet examScan{AppSheet::ScanExams{ExamScanEntry::newScan}};
const AppSheet invite{AppSheet::Plain::invite};
const AppSheet myCode{AppSheet::Plain::myCode};

// Reduces sheets to their ids in list order, so a comparison checks order and duplicates as well.
std::vector<std::string> ids(const std::vector<AppSheet>& sheets) {
  std::vector<std::string> result;
  for (const AppSheet& sheet : sheets) result.push_back(sheet.id());
  return result;
}

// The match is exact: a capital letter, a trailing space, an empty id or another scan sheet such
// as "scan-friend" gives no tab.
TEST_F(NavigationTest, ScanTabMapsOnlyTheThreeScanSheets) {
  const std::vector<std::pair<std::string, std::optional<AppTab>>> cases = {
      {"scan", AppTab::schedule},       {"scan-exams", AppTab::exams},
      {"scan-event", AppTab::calendar}, {"scan-friend", std::nullopt},
      {"my-code", std::nullopt},        {"Scan", std::nullopt},
      {"scan ", std::nullopt},          {"", std::nullopt},
  };
  for (const auto& [id, tab] : cases) EXPECT_EQ(AppModel::scanTab(id), tab) << '"' << id << '"';
}

TEST_F(NavigationTest, AReadingScanIsParkedWithItsBadgeAndTakenBackWhenPresentedAgain) {
  model->presentSheet(scanSheet);
  // Work alone is not enough for a badge; the sheet has to be parked too, which the next check
  // relies on.
  model->setPanelWork("scan", AppModel::PanelWork::reading);
  EXPECT_TRUE(model->scanBadges.get().empty()) << "no badge while the scan is on screen";

  // The scan has work and another id, so presenting the invitation parks it first.
  model->presentSheet(invite);
  EXPECT_EQ(model->sheet.get(), invite);
  EXPECT_EQ(ids(model->parkedSheets.get()), std::vector<std::string>{"scan"});
  EXPECT_EQ(model->scanBadges.get(), (std::map<AppTab, bool>{{AppTab::schedule, true}}));

  // The state changes while the scan is parked, so the badge stays and its value turns from true
  // to false.
  model->setPanelWork("scan", AppModel::PanelWork::ready);
  EXPECT_EQ(model->scanBadges.get(), (std::map<AppTab, bool>{{AppTab::schedule, false}}));

  // The same id with another payload takes the parked entry off the list, and the payload shown is
  // the new one, not the parked one.
  model->presentSheet(AppSheet{AppSheet::Scan{ScanMode::replace}});
  EXPECT_TRUE(model->parkedSheets.get().empty());
  EXPECT_TRUE(model->scanBadges.get().empty());
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{ScanMode::replace}})) << "the new payload is shown";
  EXPECT_EQ(model->panelWork.get().at("scan"), AppModel::PanelWork::ready) << "its work goes on";
}

// The cases vary the two conditions for parking: whether the current sheet has work and whether
// the next one has a different id. Parking needs both.
TEST_F(NavigationTest, PresentingReplacesTheSheetOnScreenUnlessItIsAnotherSheetWithWork) {
  struct Case {
    std::string name;
    AppSheet current;
    bool currentHasWork;
    AppSheet next;
    // Ids expected in the parked list after the next sheet is presented.
    std::vector<std::string> parked;
  };
  const std::vector<Case> cases = {
      {"another sheet without work", invite, false, myCode, {}},
      {"another sheet with work", scanSheet, true, myCode, {"scan"}},
      {"the same id with work", scanSheet, true, AppSheet{AppSheet::Scan{ScanMode::replace}}, {}},
  };
  for (const Case& check : cases) {
    // A new model for each case, so parked sheets and work of the previous case cannot satisfy
    // this one.
    model = makeModel();
    model->presentSheet(check.current);
    if (check.currentHasWork) model->setPanelWork(check.current.id(), AppModel::PanelWork::reading);
    model->presentSheet(check.next);
    EXPECT_EQ(model->sheet.get(), check.next) << check.name;
    EXPECT_EQ(ids(model->parkedSheets.get()), check.parked) << check.name;
  }
}

TEST_F(NavigationTest, ParkingTwiceKeepsOneDockEntryAndFinishingRemovesEveryOne) {
  // Set directly because presentSheet would take a parked entry with this id off the list, and
  // then the second parking would meet no duplicate.
  model->sheet.set(examScan);
  model->setPanelWork("scan-exams", AppModel::PanelWork::reading);
  model->parkSheet();
  // Another payload under the same id: parking compares ids, so the list still has one entry.
  model->sheet.set(AppSheet{AppSheet::ScanExams{ExamScanEntry::reviewPending}});
  model->parkSheet();
  EXPECT_EQ(ids(model->parkedSheets.get()), std::vector<std::string>{"scan-exams"});
  EXPECT_FALSE(model->sheet.get());

  // Duplicates that came in by another way go too, and the others keep their order.
  model->parkedSheets.set({invite, examScan, myCode, examScan});
  // A different sheet is put on screen, so the last check can tell that finishing by id leaves the
  // screen alone.
  model->sheet.set(scanSheet);
  model->finishSheet("scan-exams");
  EXPECT_EQ(ids(model->parkedSheets.get()), (std::vector<std::string>{"invite", "my-code"}));
  EXPECT_FALSE(model->panelWork.get().contains("scan-exams"));
  EXPECT_TRUE(model->scanBadges.get().empty());
  EXPECT_EQ(model->sheet.get(), scanSheet) << "the sheet on screen is not touched";
}

TEST_F(NavigationTest, DismissingParksASheetWithWorkAndForgetsAnyOther) {
  // The counter watches the values its closure reads, here the sheet on screen and the parked
  // list.
  NotificationCounter changes([&] {
    model->sheet.get();
    model->parkedSheets.get();
  });
  model->dismissSheet();
  EXPECT_EQ(changes.count, 0) << "nothing on screen, nothing changes";

  model->presentSheet(AppSheet{AppSheet::Plain::scanEvent});
  model->setPanelWork("scan-event", AppModel::PanelWork::ready);
  // The scan has work, so dismissing parks it. Its work is ready, not reading, which gives the
  // badge the value false.
  model->dismissSheet();
  EXPECT_FALSE(model->sheet.get());
  EXPECT_EQ(ids(model->parkedSheets.get()), std::vector<std::string>{"scan-event"});
  EXPECT_EQ(model->scanBadges.get(), (std::map<AppTab, bool>{{AppTab::calendar, false}}));

  // The invitation has no work, so dismissing it forgets it, and the scan parked before stays the
  // only entry.
  model->presentSheet(invite);
  model->dismissSheet();
  EXPECT_FALSE(model->sheet.get());
  EXPECT_EQ(ids(model->parkedSheets.get()), std::vector<std::string>{"scan-event"});
}

// The parked list and the badge follow different rules: a parked sheet stays without work, while a
// badge needs both.
TEST_F(NavigationTest, AParkedScanWhoseWorkWasClearedKeepsItsChipButLosesItsBadge) {
  model->presentSheet(scanSheet);
  model->setPanelWork("scan", AppModel::PanelWork::reading);
  model->parkSheet();
  // Makes sure there is a badge to lose; without it the last check would pass on a badge that
  // never appeared.
  ASSERT_EQ(model->scanBadges.get().size(), 1u);
  model->setPanelWork("scan", std::nullopt);
  EXPECT_EQ(ids(model->parkedSheets.get()), std::vector<std::string>{"scan"});
  EXPECT_TRUE(model->scanBadges.get().empty());
}

TEST_F(NavigationTest, ADelayedSheetAppearsAfterItsDelayEvenWhenItsTaskIsCancelled) {
  // The scan has work, so presentSheet would have parked it. That makes the empty parked list
  // below a real check of the delayed path.
  model->presentSheet(scanSheet);
  model->setPanelWork("scan", AppModel::PanelWork::reading);
  (void)Task::start(model->showSheetAfter(0.35, invite));
  // With a delay of 0.35 the sheet is not due at 0.3; the second step brings the clock to 0.4,
  // past the delay.
  clock->advance(0.3);
  EXPECT_EQ(model->sheet.get(), scanSheet);
  clock->advance(0.1);
  EXPECT_EQ(model->sheet.get(), invite);
  EXPECT_TRUE(model->parkedSheets.get().empty()) << "the delayed sheet parks nothing";

  const Task cancelled = Task::start(model->showSheetAfter(10, myCode));
  // Lets the task start and reach its wait before it is cancelled, so the cancellation hits the
  // wait itself.
  MainQueue::shared().runReady();
  cancelled.cancel();
  // The clock is not advanced here: the sheet must come from the cancelled wait, not from ten
  // seconds going by.
  runMainQueueUntil([&] { return cancelled.isFinished(); });
  EXPECT_EQ(model->sheet.get(), myCode);
}

// A class row with just the two fields that these cases tell apart; the rest keep their defaults.
ClassItem row(std::string id, std::string subject) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  return item;
}

TEST_F(NavigationTest, TheItemEditorOpensTheEventTheStoredClassOrTheRowItself) {
  CalendarEvent event;
  // In upper case on purpose: the row below carries "event-ev-7", so the match depends on lowering
  // the event's id.
  event.id = "EV-7";
  event.title = "Fair";
  model->schedule.overrides.setEvents({event});
  // Its subject differs from that of the row with the same id, which shows whether the stored
  // class or the row was opened.
  model->schedule.setClasses({row("C-1", "Stored Maths")});

  struct Case {
    ClassItem item;
    AppSheet opened;
  };
  // In order: an event that exists, a class in the store, an event id with no event, and a class
  // id with no class. The last two open the row itself.
  const std::vector<Case> cases = {
      {row("event-ev-7", "Fair"), AppSheet{AppSheet::Event{.event = event}}},
      {row("C-1", "Row Maths"), AppSheet{AppSheet::EditClass{.item = row("C-1", "Stored Maths")}}},
      {row("event-gone", "Gone"), AppSheet{AppSheet::EditClass{.item = row("event-gone", "Gone")}}},
      {row("C-9", "Unknown"), AppSheet{AppSheet::EditClass{.item = row("C-9", "Unknown")}}},
  };
  for (const Case& check : cases) {
    model->openItemEditor(check.item);
    EXPECT_EQ(model->sheet.get(), check.opened) << check.item.id;
  }
}

TEST_F(NavigationTest, SelectingATabClosesThePanelsAndResetsTheFriendsRouteElsewhere) {
  const FriendsRoute toInvitations{.mode = FriendsRoute::Mode::invitations, .invitation = "m-1"};
  model->showFriends(toInvitations);
  model->kitOpen.set(true);
  // The tab is already friends; selecting it again still closes the kit but must not reset the
  // route.
  model->selectTab(AppTab::friends);
  EXPECT_EQ(model->friendsRoute.get(), toInvitations) << "the friends tab keeps its route";
  EXPECT_FALSE(model->kitOpen.get());

  model->selectTab(AppTab::exams);
  EXPECT_EQ(model->tab.get(), AppTab::exams);
  EXPECT_EQ(model->friendsRoute.get(), FriendsRoute{});

  // Opened again from another tab, so the checks below cover showFriends itself closing the panels
  // and setting both route and tab.
  model->kitOpen.set(true);
  model->showFriends(toInvitations);
  EXPECT_EQ(model->tab.get(), AppTab::friends);
  EXPECT_EQ(model->friendsRoute.get(), toInvitations);
  EXPECT_FALSE(model->kitOpen.get());
}

TEST_F(NavigationTest, TargetsOfTheFeedLeadToTheirPlace) {
  struct Case {
    std::string name;
    NotifTarget target;
    AppTab tab;
    FriendsRoute route;
    // The day the calendar should focus on, or empty when no focus is expected.
    std::optional<std::string> focusDay;
    bool todayFocus;
    bool kitOpen;
  };
  // The free time target differs from the plain one only in the flag it raises, and the text that
  // is no date still has to reach the calendar, without a focus.
  const std::vector<Case> cases = {
      {"today", {NotifTarget::Today{false}}, AppTab::today, {}, std::nullopt, false, false},
      {"today's free time", {NotifTarget::Today{true}}, AppTab::today, {}, std::nullopt, true, false},
      {"a friend",
       {NotifTarget::Friends{"f-1", false, std::nullopt}},
       AppTab::friends,
       FriendsRoute{.detail = "f-1"},
       std::nullopt,
       false,
       false},
      {"free together",
       {NotifTarget::Friends{std::nullopt, true, 3}},
       AppTab::friends,
       FriendsRoute{.mode = FriendsRoute::Mode::free, .day = 3},
       std::nullopt,
       false,
       false},
      {"an invitation",
       {NotifTarget::Invitation{"m-1"}},
       AppTab::friends,
       FriendsRoute{.mode = FriendsRoute::Mode::invitations, .invitation = "m-1"},
       std::nullopt,
       false,
       false},
      {"a calendar day", {NotifTarget::Calendar{"2025-03-12"}}, AppTab::calendar, {}, "2025-03-12", false, false},
      {"not a date", {NotifTarget::Calendar{"not a date"}}, AppTab::calendar, {}, std::nullopt, false, false},
      {"the kit", {NotifTarget::Kit{}}, AppTab::profile, {}, std::nullopt, false, true},
  };
  for (const Case& check : cases) {
    model = makeModel();
    // The kit case expects this tab unchanged; every other case expects a different one, so it
    // must have been switched.
    model->tab.set(AppTab::profile);
    // Starts away from month, so the check for month proves that the target changed the mode.
    model->calendarMode.set(CalendarMode::exams);
    model->openTarget(check.target);
    EXPECT_EQ(model->tab.get(), check.tab) << check.name;
    EXPECT_EQ(model->friendsRoute.get(), check.route) << check.name;
    EXPECT_EQ(model->todayFocusPending.get(), check.todayFocus) << check.name;
    EXPECT_EQ(model->kitOpen.get(), check.kitOpen) << check.name;
    if (check.tab == AppTab::calendar) {
      EXPECT_EQ(model->calendarMode.get(), CalendarMode::month) << check.name;
      const std::optional<Date> focus = model->calendarFocus.get();
      // Presence is compared first, because the day is compared only when both sides have one.
      EXPECT_EQ(focus.has_value(), check.focusDay.has_value()) << check.name;
      if (focus && check.focusDay) {
        EXPECT_EQ(dayFormatter().format(*focus), *check.focusDay) << check.name;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
