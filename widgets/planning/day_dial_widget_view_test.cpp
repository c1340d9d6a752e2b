/*
 * Checks the dial at three levels: the arc and knob geometry, the search for free time, and the
 * texts shown by the centre and the panels. Small builders place classes and friends around one
 * fixed Wednesday, and dialAt wraps them in an entry at a chosen minute. An entry carries only
 * friend ids; the schedules go into the shared FriendDirectory, which must be filled before a view
 * is asked about free time and is emptied after each test.
 */
#include "widgets/planning/day_dial_widget_view.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "ui/theme/color_functions.h"
#include "widgets/kit/kit_rings.h"

namespace quorvel {
namespace {

// Wednesday 12 March 2025, weekday index 2.
Date dialDateAt(int hour, int minute) { return *Calendar::current().date(2025, 3, 12, hour, minute, 0); }

ClassItem dialClass(int weekday, std::string start, std::string end, std::string subject = "Maths",
                    std::string id = "") {
  // Braced initialisers run in written order, so the id is joined from subject and start before
  // either is moved from. Moving the id line down would break that.
  return {.id = id.empty() ? subject + start : std::move(id),
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end)};
}

Account dialFriend(std::string id, std::vector<Slot> schedule) {
  return Account{.id = std::move(id), .name = "Friend", .schedule = std::move(schedule)};
}

Slot dialSlot(std::string start, std::string end) {
  return {.day = 2, .start = std::move(start), .end = std::move(end)};
}

DayDialWidgetView dialAt(Date date, QuorData data) {
  return {.accent = Color::hex(0xFF6B4A),
          .entry = QuorEntry::at(date, std::make_shared<const QuorData>(std::move(data)))};
}

// The student's side of the dial: their classes, their sharing paused, the friends toggle.
struct Mine {
  std::vector<ClassItem> classes;
  bool paused = false;
  bool friends = true;
};

class DayDialWidgetViewTest : public ::testing::Test {
protected:
  void SetUp() override { MainQueue::shared().runReady(); }
  // The directory is shared by the whole process, so friends left in it could reach the next test.
  void TearDown() override { FriendDirectory::shared().update({}); }

  std::vector<Interval> freeRuns(std::vector<Account> friends, Mine mine = {}) {
    std::vector<std::string> ids;
    // The ids must be copied out before the accounts are moved into the directory.
    for (const Account& account : friends) ids.push_back(account.id);
    FriendDirectory::shared().update(std::move(friends));
    // The clock stands at 09:00, yet the runs expected below start at 480. freeWithFriends covers
    // the whole window; leaving out time already past is up to friendsPanel.
    DayDialWidgetView view =
        dialAt(dialDateAt(9, 0), QuorData{.classes = std::move(mine.classes), .friendIDs = ids, .paused = mine.paused});
    view.friends = mine.friends;
    return view.freeWithFriends();
  }

  TemporaryContainer container;
};

TEST_F(DayDialWidgetViewTest, ArcSegmentsSplitAtTwelveAndFillTheFaceFromTwelveHours) {
  struct Case {
    std::int64_t start, end;
    std::vector<ArcSegment> expected;
  };
  // A minute lands at its remainder by 720, divided by 720: 660 gives 11/12 and 780 gives 1/12, so
  // that span splits at the top. One ending exactly at 720 still yields a second segment, of zero
  // length.
  const std::vector<Case> cases{
      {660, 780, {{11.0 / 12, 1}, {0, 1.0 / 12}}},
      {660, 720, {{11.0 / 12, 1}, {0, 0}}},
      // Before the day window: where 19:00 to 20:00 lies.
      {420, 480, {{7.0 / 12, 8.0 / 12}}},
      {480, 1200, {{0, 1}}},
      {540, 600, {{9.0 / 12, 10.0 / 12}}},
  };
  // Segments compare their doubles exactly, with no tolerance, so a formula that gathers rounding
  // error would fail here.
  for (const Case& each : cases)
    EXPECT_EQ(DayDialWidgetView::arcSegments(each.start, each.end), each.expected) << each.start;
}

TEST_F(DayDialWidgetViewTest, TheKnobShowsFromEightToTwentyInclusive) {
  const auto knobAt = [](int hour, int minute) { return dialAt(dialDateAt(hour, minute), {}).knobFraction(); };
  EXPECT_EQ(knobAt(7, 59), std::nullopt);
  EXPECT_EQ(knobAt(20, 1), std::nullopt);
  // Both ends of the window share one point on the face: 480 / 720 and (1200 − 720) / 720 are each
  // 8/12.
  EXPECT_EQ(knobAt(8, 0), 8.0 / 12);
  EXPECT_EQ(knobAt(20, 0), 8.0 / 12);
  // 14:30 is minute 870, and (870 − 720) / 720 is 0.2083.
  EXPECT_NEAR(*knobAt(14, 30), 0.2083, 1e-4);
}

TEST_F(DayDialWidgetViewTest, TintedClassColoursBrightenInLightAndDarkenInDark) {
  const ClassItem item = dialClass(2, "09:00", "10:00");
  const HueSaturationBrightness base = hueSaturationBrightness(item.displayColor());
  const HueSaturationBrightness light =
      hueSaturationBrightness(tintedClassColor(item.displayColor(), ColorScheme::light));
  const HueSaturationBrightness dark =
      hueSaturationBrightness(tintedClassColor(item.displayColor(), ColorScheme::dark));
  EXPECT_NEAR(light.hue, base.hue, 1e-3);
  EXPECT_NEAR(light.saturation, std::min(base.saturation * 1.2, 1.0), 1e-3);
  EXPECT_NEAR(light.brightness, std::min(base.brightness * 1.2, 1.0), 1e-3);
  EXPECT_NEAR(dark.saturation, std::min(base.saturation * 1.2, 1.0), 1e-3);
  EXPECT_NEAR(dark.brightness, base.brightness * 0.9, 1e-3);
}

TEST_F(DayDialWidgetViewTest, FreeTimeNeedsThreeQuartersOfTheFriends) {
  const Account free1 = dialFriend("a", {});
  // Busy from 480 to 720. Three quarters of two friends is 1.5, so both must be free and the run
  // waits for 720; three quarters of four is 3, so this one no longer matters.
  const Account busyMorning = dialFriend("b", {dialSlot("08:00", "12:00")});
  // One free friend: the whole window, sampled from 08:00 to 19:55.
  EXPECT_EQ(freeRuns({free1}), (std::vector<Interval>{{480, 1200}}));
  // Two friends, one busy: both are needed.
  EXPECT_EQ(freeRuns({free1, busyMorning}), (std::vector<Interval>{{720, 1200}}));
  // Four friends, one busy: three are enough.
  EXPECT_EQ(freeRuns({free1, busyMorning, dialFriend("c", {}), dialFriend("d", {})}),
            (std::vector<Interval>{{480, 1200}}));
  // The student's own classes cut the runs; 25 free minutes are dropped, 30 kept.
  EXPECT_EQ(freeRuns({free1}, {.classes = {dialClass(2, "08:00", "12:00"), dialClass(2, "12:25", "13:00"),
                                           dialClass(2, "13:30", "20:00")}}),
            (std::vector<Interval>{{780, 810}}));
  // Toggle off, sharing paused or no friends: nothing.
  EXPECT_TRUE(freeRuns({free1}, {.friends = false}).empty());
  EXPECT_TRUE(freeRuns({free1}, {.paused = true}).empty());
  // None free out of none would satisfy a bare three-quarters test, so an empty friend list has to
  // give no runs as a case of its own.
  EXPECT_TRUE(freeRuns({}).empty());
}

TEST_F(DayDialWidgetViewTest, TheCentreSaysWhatIsOnNow) {
  struct Case {
    const char* name;
    Date date;
    std::vector<ClassItem> classes;
    std::vector<std::string> shown;
  };
  // An empty class list and a list with classes only on weekday 3 are different states: the first
  // asks for a schedule, the second just says that today has none. The event case is the one that
  // passes its own id, event-1, instead of the built one.
  const std::vector<Case> cases{
      {"in class",
       dialDateAt(9, 30),
       {dialClass(2, "09:00", "10:00", "Physics")},
       {"In class", "Physics", "until 10:00"}},
      {"in event", dialDateAt(9, 30), {dialClass(2, "09:00", "10:00", "Fair", "event-1")}, {"In event", "Fair"}},
      {"free",
       dialDateAt(8, 30),
       {dialClass(2, "09:00", "10:00", "Physics")},
       {"Free now", "until 09:00", "then Physics"}},
      {"no timetable", dialDateAt(9, 0), {}, {"Today", "No classes yet", "Add your schedule"}},
      {"day without classes", dialDateAt(9, 0), {dialClass(3, "09:00", "10:00")}, {"Today", "No classes today"}},
      {"day done", dialDateAt(18, 0), {dialClass(2, "09:00", "10:00")}, {"Day done", "That's all for today"}},
  };
  for (const Case& each : cases) {
    const DayDialWidgetView view = dialAt(each.date, QuorData{.classes = each.classes});
    ViewTester centre([&view](ViewContext&) { return view.centre(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(centre.shows(text)) << each.name << ": " << text;
  }
}

TEST_F(DayDialWidgetViewTest, TheNextPanelNamesTheNextClassAndItsDay) {
  const auto panelAt = [](Date date, std::vector<ClassItem> classes) {
    const DayDialWidgetView view = dialAt(date, QuorData{.classes = std::move(classes)});
    // The tester leaves this lambda while the view is local to it, so the view is captured by
    // copy; a reference would dangle.
    return ViewTester([view](ViewContext&) { return view.nextPanel(); });
  };
  EXPECT_TRUE(panelAt(dialDateAt(9, 30), {dialClass(2, "10:15", "11:00", "Latin")}).shows("Up next · 10:15"));
  const ViewTester tomorrow =
      panelAt(dialDateAt(18, 0), {dialClass(2, "09:00", "10:00"), dialClass(3, "08:30", "09:30", "Latin")});
  EXPECT_TRUE(tomorrow.shows("Tomorrow · 08:30"));
  EXPECT_TRUE(tomorrow.shows("Latin"));
  const ViewTester nothing = panelAt(dialDateAt(9, 30), {});
  EXPECT_TRUE(nothing.shows("Up next"));
  EXPECT_TRUE(nothing.shows("Nothing scheduled"));
}

TEST_F(DayDialWidgetViewTest, TheFriendsPanelShowsTheRunStillToCome) {
  // The friend is free from 13:00 to 15:00. At 14:10 the panel starts the run at the current
  // minute, and at 15:00 nothing is left because the end is exclusive.
  FriendDirectory::shared().update({dialFriend("a", {dialSlot("08:00", "13:00"), dialSlot("15:00", "20:00")})});
  const auto panelAt = [](int hour, int minute, std::vector<std::string> friends) {
    const DayDialWidgetView view = dialAt(dialDateAt(hour, minute), QuorData{.friendIDs = std::move(friends)});
    return ViewTester([view](ViewContext&) { return view.friendsPanel(); });
  };
  EXPECT_TRUE(panelAt(14, 10, {"a"}).shows("14:10 – 15:00"));
  EXPECT_TRUE(panelAt(15, 0, {"a"}).shows("No shared time"));
  // The directory still holds the friend here; it is the empty id list in the entry that brings up
  // the invitation.
  EXPECT_TRUE(panelAt(14, 10, {}).shows("Invite a friend"));
}

}  // namespace
}  // namespace quorvel
