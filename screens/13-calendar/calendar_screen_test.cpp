// The calendar tab on the real app model: the empty state, the header's moves between
// periods, the swipe, the view kind and filter kept across screens, the day agenda's
// rows and its cancel and restore of a day's classes, and what the stores decide.
#include "screens/13-calendar/calendar_screen.h"

#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/defaults/defaults.h"
#include "platform/observation/observed.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/12-calendar/calendar_entries.h"
#include "stores/meetup_store.h"

namespace quorvel {
namespace {

// Day 0 is Monday: a lesson made with it falls on March 10, 2025. Room and type are fixed because
// no test depends on them.
ClassItem lesson(std::string id, std::string subject, int day, std::string start, std::string end) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.day = day;
  item.start = std::move(start);
  item.end = std::move(end);
  item.room = "B12";
  item.type = "Lecture";
  return item;
}

// Leaves status and start at their defaults; a test that depends on either sets it on the result.
Exam exam(std::string id, std::string subject, std::string date) {
  Exam made;
  made.id = std::move(id);
  made.subject = std::move(subject);
  made.date = std::move(date);
  return made;
}

// Runs the whole screen on the fixture's real model, so a test can act through the views and check
// the stores, or change a store and check the views. After a direct store change, settle() lets
// the screen catch up before it is read.
class CalendarScreenTest : public AppModelTest {
protected:
  bool wide = false;
  std::unique_ptr<ViewTester> screen;

  void SetUp() override {
    AppModelTest::SetUp();
    // The view kind and the filter live in the standard defaults, which outlast a test. They are
    // removed before open(), because the screen reads them when it is first built.
    Defaults::standard().remove("calendarViewKind");
    Defaults::standard().remove("calendarFilter");
    open();
  }
  void TearDown() override {
    // The screen goes first, since its builder uses the model that the base class tears down.
    screen.reset();
    Defaults::standard().remove("calendarViewKind");
    Defaults::standard().remove("calendarFilter");
    AppModelTest::TearDown();
  }
  // A new screen, as after a relaunch.
  void open() {
    // Replacing the tester drops the screen's state slots, while the model and the defaults stay.
    // That difference is what the persistence test relies on. The builder reads `wide` from the
    // fixture, so set it before calling open().
    screen = std::make_unique<ViewTester>([this](ViewContext&) {
      View view = CalendarScreen();
      view.environment<AppModelKey>(model.get()).environment([this](Environment& environment) {
        environment.isWide = wide;
      });
      return view;
    });
  }
  ViewTester& tester() { return *screen; }
  // Puts two lessons that do not overlap on Monday, which is today in these tests, so they show
  // without any navigation.
  void storeClasses() {
    model->schedule.upsert(lesson("C-ALG", "Algebra", 0, "09:00", "10:30"));
    model->schedule.upsert(lesson("C-LAW", "Law", 0, "13:00", "14:00"));
    tester().settle();
  }
  // Call it only while a sheet is open. The result refers to the model's current sheet, so finish
  // with it before the sheet is replaced or cleared.
  const AppSheet::Case& sheet() const { return model->sheet.get()->value; }
};

TEST_F(CalendarScreenTest, BeforeAnythingIsPlannedItOffersTheScanAnEventAndAPicture) {
  EXPECT_TRUE(tester().shows("Nothing to show yet"));
  EXPECT_FALSE(tester().exists(ViewTester::label("Previous month"))) << "the header has no controls";
  tester().tap(ViewTester::text("Add an event"));
  // std::get throws when another kind of sheet is open, so this line also checks the kind.
  const auto& event = std::get<AppSheet::Event>(sheet());
  EXPECT_TRUE(event.isNew);
  // No day has been selected, so the new event falls on today.
  EXPECT_EQ(event.event.date, "2025-03-10");
  EXPECT_EQ(event.event.start, "10:00");
  EXPECT_EQ(event.event.end, "11:00");
  EXPECT_EQ(event.event.color, SubjectColor::sky);
  EXPECT_EQ(event.event.status, "planned");
  EXPECT_TRUE(model->schedule.overrides.events().empty()) << "nothing is stored before the sheet saves";
  tester().tap(ViewTester::text("Scan schedule"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{ScanMode::replace}}));
  tester().tap(ViewTester::text("Event from a picture"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Plain::scanEvent}));
}

// Starts with one item of each kind that must not count, then changes a single answer. The switch
// away from the empty state can therefore come only from the accepted invitation.
TEST_F(CalendarScreenTest, WhatCountsAsSomethingToShow) {
  Exam pending = exam("X-LAW", "Law", "2025-03-12");
  pending.status = Exam::Status::pending;
  model->exams.setItems({pending});
  Meetup declined{.id = "M1", .place = "Café", .startsAt = appModelTestNow, .isMine = true};
  declined.invitees.push_back(MeetInvitee{.name = "Bo", .status = MeetStatus::declined});
  Meetup unanswered{.id = "M2", .place = "Park", .startsAt = appModelTestNow};
  model->meetups.setItems({declined, unanswered});
  tester().settle();
  EXPECT_TRUE(tester().shows("Nothing to show yet"))
      << "a pending exam, a meetup all declined and an unanswered invitation";

  // The store was given copies, so the changed meetup has to be set again.
  unanswered.myStatus = MeetStatus::accepted;
  model->meetups.setItems({declined, unanswered});
  tester().settle();
  EXPECT_FALSE(tester().shows("Nothing to show yet"));
  EXPECT_TRUE(tester().shows("March 2025"));
  EXPECT_TRUE(tester().shows("Park"));
}

TEST_F(CalendarScreenTest, PreviousNextAndTheTitleBackToToday) {
  storeClasses();
  EXPECT_TRUE(tester().shows("March 2025"));
  tester().tap(ViewTester::label("Next month"));
  EXPECT_TRUE(tester().shows("April 2025"));
  tester().tap(ViewTester::label("Previous month"));
  // The screen stands on March after one step back from April; the second step leaves the current
  // month, so the tap on the title has somewhere to return from.
  tester().tap(ViewTester::label("Previous month"));
  EXPECT_TRUE(tester().shows("February 2025"));
  tester().tap(ViewTester::text("February 2025"));
  EXPECT_TRUE(tester().shows("March 2025"));
  EXPECT_TRUE(tester().shows("Monday, March 10")) << "today's agenda";
}

TEST_F(CalendarScreenTest, AHorizontalSwipeMovesOnePeriod) {
  storeClasses();
  const ViewTester::Query page = ViewTester::identity("calendar-page");
  // Width 80 allows a height below 40, so 30 passes here and 45 fails next. To the left means
  // forward, to April.
  tester().drag(page, {-80, 30}, GesturePhase::ended);
  EXPECT_TRUE(tester().shows("April 2025"));
  tester().drag(page, {80, 45}, GesturePhase::ended);
  EXPECT_TRUE(tester().shows("April 2025")) << "too steep";
  tester().drag(page, {60, 0}, GesturePhase::ended);
  EXPECT_TRUE(tester().shows("April 2025")) << "too short";
  // Long and level enough to count, so only the phase can be what stops it.
  tester().drag(page, {-80, 0}, GesturePhase::changing);
  EXPECT_TRUE(tester().shows("April 2025")) << "only a finished drag counts";
  tester().drag(page, {80, 0}, GesturePhase::ended);
  EXPECT_TRUE(tester().shows("March 2025"));
  // The same drag now moves one day instead of one month, because the period follows the view
  // kind.
  tester().tap(ViewTester::text("Day"));
  tester().drag(page, {-80, 0}, GesturePhase::ended);
  EXPECT_TRUE(tester().shows("Tuesday, March 11"));
}

// Changes both settings through the views, opens a second screen and expects them there. It then
// resets the filter to check that this is saved too.
TEST_F(CalendarScreenTest, TheViewKindAndTheFilterOutliveTheScreen) {
  storeClasses();
  tester().tap(ViewTester::text("Week"));
  EXPECT_EQ(Defaults::standard().string("calendarViewKind"), "week");
  EXPECT_TRUE(tester().exists(ViewTester::label("Change view, now Week")));
  EXPECT_TRUE(tester().exists(ViewTester::label("Next week")));
  // The week that holds Monday, March 10 runs to Sunday, March 16.
  EXPECT_TRUE(tester().shows("10 – Mar 16 2025"));

  tester().tap(ViewTester::label("Filter"));
  tester().toggle(ViewTester::text("Exams"), SwitchTo::off);
  EXPECT_TRUE(tester().exists(ViewTester::text("Show everything")));
  tester().dismissPresentation();
  EXPECT_EQ(tester().find(ViewTester::label("Filter")).node->style.rare().accessibilityValue, "On");

  // Stands in for a relaunch: the new screen has only the defaults to restore from.
  open();
  tester().settle();
  EXPECT_TRUE(tester().exists(ViewTester::label("Change view, now Week")));
  EXPECT_FALSE(CalendarFilter::load().exams);
  EXPECT_EQ(tester().find(ViewTester::label("Filter")).node->style.rare().accessibilityValue, "On");
  tester().tap(ViewTester::label("Filter"));
  tester().tap(ViewTester::text("Show everything"));
  EXPECT_EQ(CalendarFilter::load(), CalendarFilter{});
  // The button shows only while the filter differs from the default one, so it disappears with its
  // own tap.
  EXPECT_FALSE(tester().exists(ViewTester::text("Show everything")));
  tester().dismissPresentation();
  EXPECT_EQ(tester().find(ViewTester::label("Filter")).node->style.rare().accessibilityValue, "Off");
}

// The exams mode set as the tab opens holds while the tab shows; leaving the tab ends it.
TEST_F(CalendarScreenTest, TheExamsModeHoldsUntilTheTabIsLeft) {
  // The exam lies in May while today is in March, so "May 2025" can come only from the exams page
  // and not from the month grid.
  Exam physics = exam("E-PHY", "Physics", "2025-05-12");
  physics.status = Exam::Status::accepted;
  model->exams.setItems({physics});
  Observed<bool> shown{false};
  ViewTester tab([&](ViewContext&) {
    if (!shown.get()) return views::Text("Another tab");
    View view = CalendarScreen();
    view.environment<AppModelKey>(model.get());
    return view;
  });
  tab.settle();
  // Set before the tab shows, as a link to the exams would do. The mode ends when the tab
  // disappears, so appearing must not reset it.
  model->calendarMode.set(CalendarMode::exams);
  shown.set(true);
  tab.settle();
  EXPECT_EQ(model->calendarMode.get(), CalendarMode::exams);
  EXPECT_TRUE(tab.shows("May 2025"));
  EXPECT_TRUE(tab.shows("Physics"));

  shown.set(false);
  tab.settle();
  EXPECT_EQ(model->calendarMode.get(), CalendarMode::month);
  shown.set(true);
  tab.settle();
  EXPECT_FALSE(tab.shows("May 2025")) << "back on the month of today";
}

// Cancelling a day adds a day-off range and leaves the classes themselves alone, which is why
// restoring only has to remove that range.
TEST_F(CalendarScreenTest, CancellingADaysClassesAndRestoringThem) {
  storeClasses();
  EXPECT_FALSE(tester().shows("No class"));
  tester().tap(ViewTester::label("Cancel this day's classes"));
  ASSERT_EQ(model->schedule.overrides.ranges().size(), 1u);
  const DayOffRange range = model->schedule.overrides.ranges().front();
  // Start and end are both inclusive, so a single day has the same date twice.
  EXPECT_EQ(range.start, "2025-03-10");
  EXPECT_EQ(range.end, "2025-03-10");
  EXPECT_EQ(range.label, "");
  tester().settle();
  EXPECT_EQ(tester().findAll(ViewTester::text("No class")).size(), 2u) << "both classes are off";
  EXPECT_TRUE(tester().exists(ViewTester::label("Restore this day's classes")));

  tester().tap(ViewTester::label("Restore this day's classes"));
  EXPECT_TRUE(model->schedule.overrides.ranges().empty());
  tester().settle();
  EXPECT_FALSE(tester().shows("No class"));
  EXPECT_TRUE(tester().exists(ViewTester::label("Cancel this day's classes")));
}

// The range runs from March 8 to 14 and March 10 lies inside it. Restoring that one day drops the
// whole range instead of splitting it in two.
TEST_F(CalendarScreenTest, RestoringADayInsideAHolidayRemovesTheWholeRange) {
  storeClasses();
  model->schedule.overrides.upsertRange(
      DayOffRange{.id = "R1", .start = "2025-03-08", .end = "2025-03-14", .label = "Spring"});
  tester().settle();
  EXPECT_TRUE(tester().shows("No class · Spring"));
  tester().tap(ViewTester::label("Restore this day's classes"));
  EXPECT_TRUE(model->schedule.overrides.ranges().empty());
}

TEST_F(CalendarScreenTest, AgendaRowsOpenTheirSheetsAndEmptyDaysSayWhy) {
  storeClasses();
  Exam statistics = exam("X-STA", "Statistics", "2025-03-10");
  // Gives the exam a start, which becomes part of the label that the next tap looks for.
  statistics.start = "08:00";
  model->exams.setItems({statistics});
  tester().settle();
  tester().tap(ViewTester::label("Statistics, exam, 08:00"));
  EXPECT_EQ(std::get<AppSheet::Exam>(sheet()).exam.id, "X-STA");
  // Closes the sheet so that the next check sees the one opened by its own tap.
  model->sheet.set(std::nullopt);
  tester().settle();

  tester().tap(ViewTester::text("Algebra"));
  const auto& opened = std::get<AppSheet::Occurrence>(sheet()).occurrence;
  EXPECT_EQ(opened.item.id, "C-ALG");
  EXPECT_EQ(dayFormatter().format(opened.date), "2025-03-10");
  model->sheet.set(std::nullopt);
  tester().settle();

  tester().tap(ViewTester::label("Tuesday, March 11"));
  EXPECT_TRUE(tester().shows("No classes this day"));
  // The term now begins one day after the selected March 11, so the reason for the empty day
  // changes while the day stays the same.
  model->schedule.overrides.setTerm(Term{.start = "2025-03-12"});
  tester().settle();
  EXPECT_TRUE(tester().shows("Outside your schedule dates"));
  tester().tap(ViewTester::label("Filter"));
  // With classes filtered out, the filter is named as the reason, although the day still lies
  // outside the term.
  tester().toggle(ViewTester::text("Classes"), SwitchTo::off);
  EXPECT_TRUE(tester().shows("Nothing to show with this filter"));
}

TEST_F(CalendarScreenTest, ADayCellSpeaksItsContents) {
  storeClasses();
  // Cancels one class on one date, unlike the day-off range of the tests above, so the other class
  // of that day still counts.
  model->schedule.overrides.markCancelled("C-LAW", *dayFormatter().parse("2025-03-10"));
  tester().settle();
  const ResolvedNode& cell = tester().find(ViewTester::label("Monday, March 10"));
  EXPECT_EQ(cell.node->style.rare().accessibilityValue, "1 class, 1 cancelled");
  EXPECT_EQ(tester().find(ViewTester::label("Tuesday, March 11")).node->style.rare().accessibilityValue, "No classes");
}

// Uses the day view's menu for the same cancel and restore that the agenda offers in the month
// view.
TEST_F(CalendarScreenTest, TheDayViewMenuCancelsAndRemovesTheDay) {
  storeClasses();
  tester().tap(ViewTester::text("Day"));
  EXPECT_TRUE(tester().shows("Monday, March 10"));
  tester().tap(ViewTester::text("No class this day"));
  ASSERT_EQ(model->schedule.overrides.ranges().size(), 1u);
  tester().settle();
  tester().tap(ViewTester::text("Remove \"no class\""));
  EXPECT_TRUE(model->schedule.overrides.ranges().empty());
  // Leaving today is what brings up "Go to today".
  tester().tap(ViewTester::label("Next day"));
  EXPECT_TRUE(tester().shows("Tuesday, March 11"));
  EXPECT_TRUE(tester().exists(ViewTester::text("Go to today")));
}

TEST_F(CalendarScreenTest, AFocusFromTheAppModelSelectsItsDayOnce) {
  storeClasses();
  // The date is far from today, so the month shown has to follow the request and not just the
  // selected day.
  model->calendarFocus.set(*dayFormatter().parse("2026-07-15"));
  tester().settle();
  // The task has taken the request, so showing the tab again would not jump back to that day.
  EXPECT_EQ(model->calendarFocus.get(), std::nullopt);
  EXPECT_TRUE(tester().shows("July 2026"));
  EXPECT_TRUE(tester().shows("Wednesday, July 15"));
}

TEST_F(CalendarScreenTest, TheWideMonthPutsFourDaysBesideTheGridAndNoNewEventButtons) {
  wide = true;
  // SetUp has already opened a narrow screen, so a new one is opened after the width changes.
  open();
  storeClasses();
  for (const char* title : {"Monday, March 10", "Tuesday, March 11", "Wednesday, March 12", "Thursday, March 13"})
    EXPECT_TRUE(tester().shows(title)) << title;
  EXPECT_FALSE(tester().exists(ViewTester::label("Event from a picture")));
  // The buttons are left out only in the wide month layout, so another view kind brings them back.
  tester().tap(ViewTester::text("Week"));
  EXPECT_TRUE(tester().exists(ViewTester::label("Event from a picture")));
}

TEST_F(CalendarScreenTest, TheDeviceCalendarBannerCanBeDeclinedForGood) {
  storeClasses();
  EXPECT_TRUE(tester().shows("See your Apple Calendar here"));
  tester().tap(ViewTester::text("Not now"));
  // The choice is kept in the calendar settings and not in the screen's state, so a new screen on
  // the same model finds it as well.
  EXPECT_TRUE(model->appleCal->settings().bannerDismissed);
  EXPECT_FALSE(tester().shows("See your Apple Calendar here"));
}

}  // namespace
}  // namespace quorvel
