// The Today screen on the real app model and the pinned clock, phone and wide.
#include "screens/10-today/today_screen.h"

#include "model/app_clock.h"
#include "model/schedule_store.h"
#include "screens/10-today/today_test_support.h"
#include "screens/10-today/wide_dashboard_fitting.h"
#include "stores/meetup_store.h"

namespace quorvel {
namespace {

using TodayScreenTest = TodayTest;

// Nothing here folds the tutorial, and while it is open it stands in for the scan card. The day
// list's empty-day text stays away too, although the timetable holds no class.
TEST_F(TodayScreenTest, EmptyTimetableWithTheTutorialOpenShowsNoScheduleCardAndNoTimeline) {
  model->profile.setProfile(Profile{.name = "Ana Maria Sousa"});
  auto screen = show([] { return TodayScreen{}.body(); });
  EXPECT_TRUE(screen->shows("Good afternoon, Ana")) << "the title is one text of two runs, greeting the first word";
  EXPECT_TRUE(screen->shows("Tutorial"));
  EXPECT_TRUE(screen->shows("See when your friends are free"));
  EXPECT_FALSE(screen->shows("Scan schedule"));
  EXPECT_FALSE(screen->shows("Nothing scheduled today"));
}

// The timetable is as empty as in the test above; folding the tutorial is what brings the scan
// card out. Its button must ask for replace mode, since the sheet is compared as a whole value.
TEST_F(TodayScreenTest, EmptyTimetableWithTheTutorialFoldedOffersTheScan) {
  foldTutorial();
  auto screen = show([] { return TodayScreen{}.body(); });
  screen->tap(ViewTester::text("Scan schedule"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{ScanMode::replace}}));
}

TEST_F(TodayScreenTest, GreetingFollowsTheClockAndFallsBackForANameOfSpaces) {
  // A name of three spaces is not empty but has no first word, so the greeting has to look at the
  // words and not at the string's length.
  model->profile.setProfile(Profile{.name = "   "});
  auto screen = show([] { return TodayScreen{}.body(); });
  struct Case {
    int hour, minute;
    const char* title;
  };
  // Each pair stands on both sides of a boundary: 11:59 and 12:00, then 17:59 and 18:00. The later
  // minute already belongs to the new greeting.
  for (const Case& testCase : {Case{11, 59, "Good morning, friend"}, Case{12, 0, "Good afternoon, friend"},
                               Case{17, 59, "Good afternoon, friend"}, Case{18, 0, "Good evening, friend"}}) {
    // One mounted screen serves all four cases, so a title that appears also shows that the
    // greeting follows the app clock without the screen being built again.
    setTime(testCase.hour, testCase.minute);
    screen->settle();
    EXPECT_TRUE(screen->shows(testCase.title)) << testCase.title;
  }
}

TEST_F(TodayScreenTest, InClassWithMinutesLeftThenTheNextClassAfterTheClockTicks) {
  // At the pinned 12:00 class a has been running since 11:30 and has 10 minutes left; class b is
  // still an hour away.
  model->schedule.setClasses({weeklyClass("a", 0, "11:30", "12:10", "B-201"), weeklyClass("b", 0, "13:00", "14:00")});
  auto screen = show([] { return TodayScreen{}.body(); });
  EXPECT_TRUE(screen->shows("In class"));
  EXPECT_TRUE(screen->shows("Subject a"));
  EXPECT_TRUE(screen->shows("10"));
  EXPECT_TRUE(screen->shows("min left"));
  EXPECT_TRUE(screen->shows("Ends at 12:10"));
  EXPECT_TRUE(screen->shows("See classmates"));

  // Thirty ticks of the app clock later it is 12:10: the first class is over.
  clock->advance(600);
  // A class's end is exclusive: at 12:10 class a no longer counts as running, and the card moves
  // on to b, 50 minutes before 13:00.
  screen->settle();
  EXPECT_TRUE(screen->shows("Next class"));
  EXPECT_TRUE(screen->shows("in 50m"));
  EXPECT_FALSE(screen->shows("min left"));

  // The same button now has to speak for class b, because the card's item changed with the clock
  // while the screen stayed mounted.
  screen->tap(ViewTester::text("See classmates"));
  const auto* classmates = std::get_if<AppSheet::Classmates>(&model->sheet.get()->value);
  ASSERT_NE(classmates, nullptr);
  EXPECT_EQ(classmates->subject, "Subject b");
  EXPECT_EQ(classmates->date, model->clock->dayStart(0)) << "a class coming today is today's";
  EXPECT_FALSE(classmates->window);
}

TEST_F(TodayScreenTest, AMeetupNowShowsWithoutATimetableAndOpensItsInvitation) {
  // The meetup names no end; the 12:30 expected below is one hour after its 11:30 start, which
  // keeps it running at 12:00. It is not the user's own, so the card names the organizer, by first
  // word.
  model->meetups.setItems({Meetup{.id = "M1",
                                  .organizerName = "Rui Costa",
                                  .place = "Library",
                                  .startsAt = pinnedDay(0, 11, 30),
                                  .isMine = false,
                                  .myStatus = MeetStatus::accepted}});
  auto screen = show([] { return TodayScreen{}.body(); });
  EXPECT_TRUE(screen->shows("In meetup"));
  EXPECT_TRUE(screen->shows("Library"));
  EXPECT_TRUE(screen->shows("With Rui"));
  EXPECT_TRUE(screen->shows("Ends at 12:30"));
  EXPECT_FALSE(screen->shows("Today")) << "no timeline on the phone without a timetable";
  screen->tap(ViewTester::text("Open meetup"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Invitation{"M1"}}));
}

TEST_F(TodayScreenTest, ClassesOnOtherWeekdaysShowTheCardAndTheComingDay) {
  // Day 2 is Wednesday, two days after the pinned Monday. With nothing today, the card and the day
  // list both have to look ahead, and only an offset of 1 would read "Tomorrow".
  model->schedule.setClasses({weeklyClass("w", 2, "09:00", "10:00")});
  auto screen = show([] { return TodayScreen{}.body(); });
  EXPECT_TRUE(screen->shows("Next class"));
  EXPECT_TRUE(screen->shows("Wed"));
  EXPECT_TRUE(screen->shows("Wednesday at 09:00"));
  EXPECT_TRUE(screen->shows("Wednesday")) << "the timeline's heading";

  // A later item's classmates are those of the coming Wednesday.
  screen->tap(ViewTester::text("See classmates"));
  const auto* classmates = std::get_if<AppSheet::Classmates>(&model->sheet.get()->value);
  ASSERT_NE(classmates, nullptr);
  EXPECT_EQ(classmates->date, model->clock->dayStart(2));
}

TEST_F(TodayScreenTest, ATapOnAClassRowOpensItsEditor) {
  const ClassItem physics = weeklyClass("p", 0, "14:00", "15:00");
  model->schedule.setClasses({physics});
  auto screen = show([] { return TodayScreen{}.body(); });
  // Its start time on the timeline row; the card above shows the subject too.
  screen->tap(ViewTester::text("14:00"));
  // The sheet is compared with the whole class, so the row must hand over the item unchanged and
  // not just its id.
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::EditClass{.item = physics}}));
}

TEST_F(TodayScreenTest, NextDaysAndItemDates) {
  // Only on the coming Wednesday and Friday; today is Monday.
  model->schedule.setClasses({weeklyClass("w", 2, "09:00", "10:00"), weeklyClass("f", 4, "09:00", "10:00")});
  // Skipping one drops Wednesday and leaves Friday, four days ahead. The limit of two is an upper
  // bound, so a single result is fine.
  EXPECT_EQ(TodayScreen::nextDays(*model, 1, 2),
            (std::vector<TodayScreen::NextDay>{{"Friday", model->clock->dayStart(4)}}));
  EXPECT_EQ(TodayScreen::nextDays(*model, 0, 2).size(), 2u);
  EXPECT_TRUE(TodayScreen::nextDays(*model, 0, 0).empty());
  model->schedule.setClasses({weeklyClass("t", 1, "09:00", "10:00")});
  EXPECT_EQ(TodayScreen::nextDays(*model, 0, 1),
            (std::vector<TodayScreen::NextDay>{{"Tomorrow", model->clock->dayStart(1)}}));

  // Done means the item neither runs nor comes today, so the search starts at tomorrow. An item on
  // Monday is then first met at offset 7, which shows that the seventh day is still included.
  const NextClassState done{NextClassState::Done{}};
  EXPECT_EQ(TodayScreen::itemDate(*model, weeklyClass("x", 0, "09:00", "10:00"), done), model->clock->dayStart(7))
      << "today's weekday, while done: a week ahead";
  EXPECT_EQ(TodayScreen::itemDate(*model, weeklyClass("x", 1, "09:00", "10:00"), done), model->clock->dayStart(1));
  // With Next the state alone decides: the item's weekday is Thursday, yet the date is today's,
  // because the weekday is not consulted for something that comes today.
  const NextClassState next{NextClassState::Next{}};
  EXPECT_EQ(TodayScreen::itemDate(*model, weeklyClass("x", 3, "09:00", "10:00"), next), model->clock->dayStart(0));
}

TEST_F(TodayScreenTest, AskedForTheFreeTimeItClearsTheFlagAndScrollsThereLater) {
  // The hour between 14:00 and 15:00 gives the day list its first free row, the target that the
  // scroll commands name.
  model->schedule.setClasses({weeklyClass("a", 0, "13:00", "14:00"), weeklyClass("b", 0, "15:00", "16:00")});
  // Set before the screen exists, so this covers a request made from elsewhere; the second half of
  // the test covers one made while the screen is mounted.
  model->todayFocusPending.set(true);
  auto screen = show([] { return TodayScreen{}.body(); });
  EXPECT_FALSE(model->todayFocusPending.get()) << "cleared as soon as the screen is shown";
  // Counts all scroll commands recorded so far, not those since the last look, so the second
  // request must raise the total from 1 to 2.
  const auto scrolls = [&] {
    return std::count_if(screen->commands().begin(), screen->commands().end(),
                         [](const ViewCommands::Command& command) { return command.target == "free-gap"; });
  };
  // No scroll may go out with the first render; it follows after a delay that 0.35 seconds of the
  // manual clock is enough to cover.
  EXPECT_EQ(scrolls(), 0);
  clock->advance(0.35);
  screen->settle();
  EXPECT_EQ(scrolls(), 1);

  // Asked again while on screen.
  model->todayFocusPending.set(true);
  screen->settle();
  EXPECT_FALSE(model->todayFocusPending.get());
  clock->advance(0.35);
  screen->settle();
  EXPECT_EQ(scrolls(), 2);
}

TEST_F(TodayScreenTest, WideDoneDayShowsTheNextDayCardInsteadOfTheTimeline) {
  // At 12:00 the only class of today ended three hours ago, so the day counts as done. Tuesday's
  // class fills the next-day card, and Wednesday's is there to show that no second card appears.
  model->schedule.setClasses({weeklyClass("a", 0, "08:00", "09:00"), weeklyClass("t", 1, "10:00", "11:00"),
                              weeklyClass("w", 2, "10:00", "11:00")});
  auto screen = show([] { return TodayScreen{}.body(); }, testing::Layout::wide);
  EXPECT_TRUE(screen->shows("That's all for today"));
  EXPECT_TRUE(screen->shows("Tomorrow"));
  EXPECT_TRUE(screen->shows("Subject t"));
  EXPECT_FALSE(screen->shows("Subject a")) << "no timeline of today";
  EXPECT_FALSE(screen->shows("Wednesday")) << "the plan grants no extra day cards before the page is measured";
  EXPECT_TRUE(screen->shows("Pending"));
  EXPECT_TRUE(screen->shows("All caught up"));
  EXPECT_TRUE(screen->shows("Exams"));
  EXPECT_TRUE(screen->shows("Friends"));
}

}  // namespace
}  // namespace quorvel
