/*
 * Runs the shell in a ViewTester over the fixture's model and hand-driven clock, and checks that
 * model changes reach the screen and that taps reach the model. Most steps change the model, call
 * settle() so the views and their tasks catch up, then look at tabs, badges, sheets or panels. The
 * window's width picks bottom sheet or side panels, and its system version picks the tab view or
 * the own sidebar.
 */
#include "app/shell/app_shell.h"

#include <gtest/gtest.h>

#include "app/shell/tab_screens.h"
#include "app/shell/testing/shell_test_fixture.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"

namespace quorvel {
namespace {

using Titles = std::vector<std::string>;

class AppShellTest : public ShellTest {
protected:
  // Touches two stores: the directory lists a school with the "menu" feature, and the onboarding
  // state names it by the same slug. The state is copied and altered, so its other fields keep
  // their values.
  void offerMenu() {
    model->schools.setAll({SchoolInfo{.slug = "tum", .name = "TUM", .features = {"menu"}}});
    OnboardingState state = model->onboarding.state();
    state.schoolSlug = "tum";
    state.schoolVerified = true;
    model->onboarding.setState(state);
  }
  // The fixed id and subject make two calls compare equal, so tests can check the model's sheet
  // against a fresh one.
  static AppSheet editClass() {
    return AppSheet{AppSheet::EditClass{.item = ClassItem{.id = "C1", .subject = "Physics"}}};
  }
  static AppSheet scan() { return AppSheet{AppSheet::Scan{}}; }
};

TEST_F(AppShellTest, TheTabsComeInTheShellsOrderWithTheCafeteriaOnlyWhenTheSchoolOffersIt) {
  ViewTester shell = shellTester(wideWindow());
  const Titles withoutMenu{"Today", "Schedule",      "Friends",      "Calendar",
                           "Exams", "Notifications", "Student card", "Profile"};
  EXPECT_EQ(tabTitles(shell), withoutMenu);
  offerMenu();
  shell.settle();
  EXPECT_EQ(tabTitles(shell), (Titles{"Today", "Schedule", "Friends", "Calendar", "Exams", "Notifications",
                                      "Student card", "Cafeteria", "Profile"}));
}

TEST_F(AppShellTest, ClickingATabSelectsItThroughTheModelAndShowsItsScreen) {
  ViewTester shell = shellTester(compactWindow());
  EXPECT_TRUE(shell.shows("Tutorial"));
  model->showFriends(FriendsRoute{});
  model->kitOpen.set(true);
  shell.settle();
  EXPECT_TRUE(shell.shows("What is worth setting up when you arrive, and why."));
  clickTab(shell, "exams");
  EXPECT_EQ(model->tab.get(), AppTab::exams);
  EXPECT_TRUE(shell.shows("No exams yet"));
  EXPECT_FALSE(shell.shows("Free together"));
  // Selecting a tab closes the Student Kit page.
  EXPECT_FALSE(shell.shows("What is worth setting up when you arrive, and why."));
  clickTab(shell, "card");
  EXPECT_TRUE(shell.shows("Add your student card"));
}

TEST_F(AppShellTest, ScanBadgesShowTheReadyMarkOrReadingDotsThatAdvanceTogether) {
  ViewTester shell = shellTester(wideWindow());
  EXPECT_EQ(tabBadge(shell, "schedule"), std::nullopt);
  // true means a scan still reads, false that its result is ready; a tab without an entry has no
  // badge.
  model->scanBadges.set({{AppTab::schedule, true}, {AppTab::exams, true}, {AppTab::calendar, false}});
  shell.settle();
  EXPECT_EQ(tabBadge(shell, "calendar"), "●");
  // The dot runs there and back in four steps, so step 4 shows frame 0 again; both tabs read one
  // shared counter and cannot drift apart.
  const Titles frames{"•··", "·•·", "··•", "·•·", "•··"};
  for (const std::string& frame : frames) {
    EXPECT_EQ(tabBadge(shell, "schedule"), frame);
    EXPECT_EQ(tabBadge(shell, "exams"), frame);
    clock->advance(0.28);
    shell.settle();
  }
  // Once nothing reads the dots stand still.
  model->scanBadges.set({{AppTab::schedule, false}, {AppTab::exams, false}});
  shell.settle();
  // Time for three more steps, as 1 / 0.28 is about 3.6. With no entry reading, the task's key
  // turned from "reading" to "still", so nothing advances the counter.
  clock->advance(1);
  shell.settle();
  EXPECT_EQ(tabBadge(shell, "schedule"), "●");
  EXPECT_EQ(tabBadge(shell, "calendar"), std::nullopt);
  EXPECT_EQ(tabBadge(shell, "today"), std::nullopt);
}

TEST_F(AppShellTest, TheNotificationsTabCarriesTheUnreadCount) {
  ViewTester shell = shellTester(compactWindow());
  // Past the compact bar's four tabs, the tab and its badge are a row of the "More" list.
  openMoreList(shell);
  model->feed.setItems({Notif{.id = "a", .read = true}});
  shell.settle();
  EXPECT_EQ(tabBadge(shell, "notifications"), std::nullopt);
  model->feed.setItems({Notif{.id = "a"}, Notif{.id = "b"}, Notif{.id = "c"}, Notif{.id = "d"}, Notif{.id = "e"}});
  shell.settle();
  EXPECT_EQ(tabBadge(shell, "notifications"), "5");
}

TEST_F(AppShellTest, ACompactSheetIsABottomSheetThatASwipeClearsOnTheNextTurn) {
  ViewTester shell = shellTester(compactWindow());
  model->presentSheet(editClass());
  shell.settle();
  EXPECT_TRUE(shell.shows("Add another time"));
  EXPECT_FALSE(shell.shows("Edit class"));  // no side panel header on compact layouts
  // The swipe does not clear the sheet itself: the binding posts that to the main queue, where it
  // is done only if the model is still compact.
  shell.dismissPresentation();
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_FALSE(shell.shows("Add another time"));
}

TEST_F(AppShellTest, TheNotificationPromptCannotBeSwipedAway) {
  ViewTester shell = shellTester(compactWindow());
  model->presentSheet(AppSheet{AppSheet::Plain::notificationsPrompt});
  shell.settle();
  EXPECT_TRUE(shell.shows("Not now"));
  // The tester throws when the presentation refuses the swipe, and the sheet stays in the model.
  EXPECT_THROW(shell.dismissPresentation(), std::exception);
  shell.settle();
  EXPECT_TRUE(model->sheet.get().has_value());
}

TEST_F(AppShellTest, TurningWideMovesTheSheetIntoASidePanelWithoutClearingIt) {
  ViewTester shell = shellTester(compactWindow());
  model->presentSheet(editClass());
  shell.settle();
  shell.resize({1200, 800}, InputKind::pointer);
  // On a wide window the compact sheet's binding reads false, so the bottom sheet goes away; that
  // must not count as the user closing it.
  EXPECT_EQ(model->sheet.get(), editClass());
  EXPECT_TRUE(shell.shows("Edit class"));
  EXPECT_TRUE(shell.shows("Add another time"));
  shell.tap(ViewTester::label("Close"));
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(AppShellTest, TheSidePanelListHoldsTheParkedSheetsThenTheSheetOnScreen) {
  // No shell is needed: the list is worked out from parkedSheets and sheet alone.
  model->parkedSheets.set({scan(), AppSheet{AppSheet::ScanExams{}}});
  EXPECT_EQ(panelSheets(*model).size(), 2u);
  model->sheet.set(editClass());
  EXPECT_EQ(panelSheets(*model), (std::vector<AppSheet>{scan(), AppSheet{AppSheet::ScanExams{}}, editClass()}));
  // A parked sheet presented again keeps its one panel.
  model->sheet.set(AppSheet{AppSheet::Scan{.mode = ScanMode::add}});
  // Both Scan values have the same id although their modes differ, so the count is 2, not 3.
  EXPECT_EQ(panelSheets(*model).size(), 2u);
}

TEST_F(AppShellTest, TheWideNotificationPromptShowsItsCardInPlaceOfEveryPanel) {
  ViewTester shell = shellTester(wideWindow());
  model->parkedSheets.set({scan()});
  model->sheet.set(AppSheet{AppSheet::Plain::notificationsPrompt});
  shell.settle();
  EXPECT_TRUE(shell.shows("Next, macOS will ask you to confirm. You can change it later in Profile."));
  // Text of the parked scan's panel, which is not even built while the prompt is on screen.
  EXPECT_FALSE(shell.shows("Choose a picture…"));
}

TEST_F(AppShellTest, TheSchedulePromptAsksTwoSecondsAfterTheScheduleTabOpensUnlessTheTabIsLeft) {
  OnboardingState state = model->onboarding.state();
  state.notifPending = true;
  model->onboarding.setState(state);
  ViewTester shell = shellTester(compactWindow());
  model->selectTab(AppTab::schedule);
  shell.settle();
  clock->advance(1);
  // Leaving after 1 s of the 2 changes the task's key from "true-schedule" to "true-today", which
  // cancels the wait; 5 s more then pass without the sheet, and the question stays owed.
  model->selectTab(AppTab::today);
  shell.settle();
  clock->advance(5);
  shell.settle();
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_TRUE(model->onboarding.state().notifPending);

  model->selectTab(AppTab::schedule);
  shell.settle();
  // The wait starts over in full, the earlier second not counted: nothing at 1.9 s, the sheet at
  // 2.0.
  clock->advance(1.9);
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  clock->advance(0.1);
  shell.settle();
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::notificationsPrompt});
  EXPECT_FALSE(model->onboarding.state().notifPending);
}

TEST_F(AppShellTest, TheToastSitsHigherOnCompactLayouts) {
  model->toast.set(Toast{.id = "T", .text = "Saved"});
  ViewTester compact = shellTester(compactWindow());
  EXPECT_TRUE(compact.shows("Saved"));
  // CSS lists top, right, bottom, left, so the third value is the toast's bottom padding.
  EXPECT_NE(compact.page().app.find("padding:0px 0px 100px 0px;"), std::string::npos) << compact.page().app;
  ViewTester wide = shellTester(wideWindow());
  EXPECT_NE(wide.page().app.find("padding:0px 0px 70px 0px;"), std::string::npos);
}

// Before system version 18 the shell draws its own sidebar column on every device.
TEST_F(AppShellTest, TheOwnSidebarListsTheTabsWithTheUnreadCountAndSelectsByRow) {
  Environment phone = compactWindow();
  phone.systemVersion = 17;
  ViewTester shell = shellTester(phone);
  EXPECT_FALSE(showsTabBar(shell));
  EXPECT_FALSE(shell.exists(ViewTester::label("Cafeteria")));
  for (const char* row :
       {"Today", "Schedule", "Friends", "Calendar", "Exams", "Notifications", "Student card", "Profile"})
    EXPECT_TRUE(shell.exists(ViewTester::label(row))) << row;
  // Checked first, so that the "12" found later can be put down to the unread count.
  EXPECT_FALSE(shell.shows("12"));
  std::vector<Notif> unread;
  for (int index = 0; index < 12; ++index) unread.push_back(Notif{.id = std::to_string(index)});
  model->feed.setItems(unread);
  shell.settle();
  EXPECT_TRUE(shell.shows("12"));
  shell.tap(ViewTester::label("Calendar"));
  EXPECT_EQ(model->tab.get(), AppTab::calendar);
  EXPECT_TRUE(shell.shows("Nothing to show yet"));
  offerMenu();
  shell.settle();
  EXPECT_TRUE(shell.exists(ViewTester::label("Cafeteria")));
}

}  // namespace
}  // namespace quorvel
