/*
 * Checks the planned redraw dates and the relevance scores on Wednesday 12 March 2025. The planner
 * reads the time from the shared clock, so the fixture sets a manual clock before each plan and
 * compares the whole list or its length. The score tests build entries for chosen dates instead
 * and move the clock just for the rule about invitations.
 */
#include "widgets/data/timeline_planner.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// Wednesday 12 March 2025 in the tests' zone (Europe/Berlin).
Date wednesdayAt(int hour, int minute, int second = 0) {
  return *Calendar::current().date(2025, 3, 12, hour, minute, second);
}
Date thursdayAt(int hour, int minute) { return *Calendar::current().date(2025, 3, 13, hour, minute); }
// The start of Thursday, which is the closing date of a plan made on Wednesday.
Date midnight() { return *Calendar::current().date(2025, 3, 13); }

ClassItem wednesdayClass(std::string start, std::string end, std::string id = "c1") {
  return {.id = std::move(id), .subject = "Maths", .day = 2, .start = std::move(start), .end = std::move(end)};
}

Exam examToday(std::optional<std::string> start, std::optional<std::string> end = std::nullopt) {
  return {.id = "e", .subject = "Law", .date = "2025-03-12", .start = std::move(start), .end = std::move(end)};
}

struct TimelinePlannerTest : ::testing::Test {
  void SetUp() override { MainQueue::shared().runReady(); }
  // The time set here stays on the clock after the call, until the next plan or `setNow` in the
  // same test.
  std::vector<Date> planAt(Date now, const QuorData& data, std::optional<int> step = std::nullopt) {
    clock->setNow(now);
    return entryDates(data, step);
  }
  TemporaryContainer container;
  ScopedManualClock clock;
};

TEST_F(TimelinePlannerTest, WithNoDataTheDayHasOnlyItsFifteenHundredMark) {
  // At 16:00 the 15:00 mark has passed, which leaves now and midnight.
  EXPECT_EQ(planAt(wednesdayAt(16, 0), {}), (std::vector<Date>{wednesdayAt(16, 0), midnight()}));
  EXPECT_EQ(planAt(wednesdayAt(10, 0), {}), (std::vector<Date>{wednesdayAt(10, 0), wednesdayAt(15, 0), midnight()}));
  // Only marks more than 30 s ahead count.
  EXPECT_EQ(planAt(wednesdayAt(14, 59, 35), {}).size(), 2u);
  // Exactly 30 seconds ahead is still dropped; one second earlier, at 31 seconds, the mark is kept
  // and the plan has three dates.
  EXPECT_EQ(planAt(wednesdayAt(14, 59, 30), {}).size(), 2u);
  EXPECT_EQ(planAt(wednesdayAt(14, 59, 29), {}).size(), 3u);
}

TEST_F(TimelinePlannerTest, ClassesAddTheirStartHalfAnHourBeforeAndTheirEnd) {
  // The early class would have its first mark at -20 minutes; held at 0 it equals now and is
  // dropped, so the plan goes straight to 00:10. The classes are given out of order, and the plan
  // sorts them.
  const QuorData data{.classes = {wednesdayClass("09:00", "10:30"), wednesdayClass("00:10", "00:40", "c2")}};
  EXPECT_EQ(planAt(wednesdayAt(0, 0), data),
            (std::vector<Date>{wednesdayAt(0, 0), wednesdayAt(0, 10), wednesdayAt(0, 40), wednesdayAt(8, 30),
                               wednesdayAt(9, 0), wednesdayAt(10, 30), wednesdayAt(15, 0), midnight()}));
  // A skipped class adds nothing.
  QuorData skipped = data;
  // Skips "c1" for this date. "c2" keeps its marks, but they lie before 06:00 and so do not show
  // up in the plan.
  skipped.plan.overrides.push_back({.id = "o", .classID = "c1", .date = "2025-03-12", .kind = "skipped"});
  EXPECT_EQ(planAt(wednesdayAt(6, 0), skipped), (std::vector<Date>{wednesdayAt(6, 0), wednesdayAt(15, 0), midnight()}));
}

TEST_F(TimelinePlannerTest, ExamsAddTwoHoursBeforeAndAfterWithoutAnUpperCap) {
  // The assumed end, 13:00 plus 120 minutes, falls on the fixed 15:00 mark and appears once.
  EXPECT_EQ(
      planAt(wednesdayAt(6, 0), {.exams = {examToday("13:00")}}),
      (std::vector<Date>{wednesdayAt(6, 0), wednesdayAt(11, 0), wednesdayAt(13, 0), wednesdayAt(15, 0), midnight()}));
  EXPECT_EQ(
      planAt(wednesdayAt(20, 0), {.exams = {examToday("23:00")}}),
      (std::vector<Date>{wednesdayAt(20, 0), wednesdayAt(21, 0), wednesdayAt(23, 0), thursdayAt(1, 0), midnight()}));
  // Without a start the exam adds nothing: two dates, now and midnight.
  EXPECT_EQ(planAt(wednesdayAt(20, 0), {.exams = {examToday(std::nullopt)}}).size(), 2u);
}

TEST_F(TimelinePlannerTest, MeetupsThatTakePlaceTodayAddTheirMarks) {
  // The meetup ends on Thursday, so its last mark is 23:59 and not 00:30.
  const WMeetup late{.id = "m", .startsAt = wednesdayAt(22, 30), .endsAt = thursdayAt(0, 30), .isMine = true};
  EXPECT_EQ(planAt(wednesdayAt(20, 0), {.meetups = {late}}),
            (std::vector<Date>{wednesdayAt(20, 0), wednesdayAt(22, 0), wednesdayAt(22, 30), wednesdayAt(23, 59),
                               midnight()}));
  // Neither an invitation still without an answer nor the student's own meetup of another day adds
  // marks.
  const WMeetup unanswered{.id = "n", .startsAt = wednesdayAt(22, 30), .isMine = false};
  const WMeetup tomorrow{.id = "t", .startsAt = thursdayAt(10, 0), .isMine = true};
  EXPECT_EQ(planAt(wednesdayAt(20, 0), {.meetups = {unanswered, tomorrow}}).size(), 2u);
}

TEST_F(TimelinePlannerTest, FriendsClassesOfTodayAddTheirStartAndEnd) {
  Account friendAccount;
  friendAccount.id = "f1";
  friendAccount.name = "Bo";
  friendAccount.schedule = {{.day = 2, .start = "17:00", .end = "18:15"}, {.day = 3, .start = "08:00", .end = "09:00"}};
  FriendDirectory::shared().update({friendAccount});
  // Thursday's slot is left out, and an id the directory lacks adds no marks and does not fail.
  EXPECT_EQ(planAt(wednesdayAt(16, 0), {.friendIDs = {"f1", "unknown"}}),
            (std::vector<Date>{wednesdayAt(16, 0), wednesdayAt(17, 0), wednesdayAt(18, 15), midnight()}));
  FriendDirectory::shared().update({});
}

TEST_F(TimelinePlannerTest, AStepFillsTheDayUpToNinetyDates) {
  // Mark 0 lies ten seconds back, so the first tick is 00:05. The whole day would need 289 dates;
  // the limit keeps now and 89 ticks, the last 88 steps of 300 seconds after the first, at 07:25.
  // Midnight is cut off.
  const std::vector<Date> early = planAt(wednesdayAt(0, 0, 10), {}, 5);
  ASSERT_EQ(early.size(), Timeline::maximumEntries);
  EXPECT_EQ(early[1], wednesdayAt(0, 5));
  EXPECT_EQ(early.back(), wednesdayAt(0, 5) + 88 * 300);
  const std::vector<Date> late = planAt(wednesdayAt(22, 0), {}, 15);
  // Now, the seven quarter hours from 22:15 to 23:45, and midnight.
  EXPECT_EQ(late.size(), 1u + 7u + 1u);
  EXPECT_EQ(late.back(), midnight());
}

TEST_F(TimelinePlannerTest, WeekdayAndMinuteOfADate) {
  // 16 March 2025 is a Sunday, index 6, and 8 * 60 + 15 + 30 / 60 is 495.5.
  const auto [day, minute] = weekdayIndexAndMinute(*Calendar::current().date(2025, 3, 16, 8, 15, 30));
  EXPECT_EQ(day, 6);
  EXPECT_DOUBLE_EQ(minute, 495.5);
  EXPECT_EQ(weekdayIndexAndMinute(midnight()).first, 3);
}

struct RelevanceTest : TimelinePlannerTest {
  float scoreAt(Date date, const QuorData& data) {
    return relevance(QuorEntry::at(date, std::make_shared<const QuorData>(data))).score;
  }
};

TEST_F(RelevanceTest, TheFirstRuleThatHoldsGivesTheScore) {
  clock->setNow(wednesdayAt(6, 0));
  const QuorData exam{.exams = {examToday("09:00", "11:00")}};
  // The window opens 120 minutes before the start, at minute 420, and closes at the end, minute
  // 660: 419 is too early, 420 and 659 score, 660 no longer does.
  EXPECT_EQ(scoreAt(wednesdayAt(6, 59), exam), 5);
  EXPECT_EQ(scoreAt(wednesdayAt(7, 0), exam), 100);
  EXPECT_EQ(scoreAt(wednesdayAt(10, 59), exam), 100);
  EXPECT_EQ(scoreAt(wednesdayAt(11, 0), exam), 5);
  // Only the day's first exam is looked at.
  const QuorData twoExams{.exams = {examToday("08:00", "09:00"), examToday("14:00", "16:00")}};
  // At 13:00 the second exam's own window, open since 12:00, would give 100, but the first exam,
  // over since 09:00, is the one that is found.
  EXPECT_NE(scoreAt(wednesdayAt(13, 0), twoExams), 100);

  // 31 minutes ahead is not close yet, 29 minutes is; it stays close until its end, an hour after its start.
  const QuorData meetup{.meetups = {{.id = "m", .startsAt = wednesdayAt(12, 31), .isMine = true}}};
  // The distances are 1860 and 1740 seconds, on either side of the limit of 1800. At 13:31 the end
  // equals the entry's date and no longer counts.
  EXPECT_EQ(scoreAt(wednesdayAt(12, 0), meetup), 5);
  EXPECT_EQ(scoreAt(wednesdayAt(12, 2), meetup), 90);
  EXPECT_EQ(scoreAt(wednesdayAt(13, 30), meetup), 90);
  EXPECT_EQ(scoreAt(wednesdayAt(13, 31), meetup), 5);

  const QuorData classes{.classes = {wednesdayClass("10:00", "11:00")}};
  EXPECT_EQ(scoreAt(wednesdayAt(10, 30), classes), 80);
  // Exactly 30 minutes before the class still gives the higher score; 31 minutes gives the lower
  // one.
  EXPECT_EQ(scoreAt(wednesdayAt(9, 30), classes), 75);
  EXPECT_EQ(scoreAt(wednesdayAt(9, 29), classes), 30);
  EXPECT_EQ(scoreAt(wednesdayAt(11, 0), classes), 5);

  const QuorData invitation{
      .meetups = {{.id = "i", .startsAt = wednesdayAt(20, 0), .isMine = false, .myStatus = "pending"}}};
  EXPECT_EQ(scoreAt(wednesdayAt(8, 0), invitation), 40);
  // The entry stays at 08:00 in both checks. The clock alone passes the meetup's start, which ends
  // the wait for an answer and drops the score to the lowest.
  clock->setNow(wednesdayAt(20, 1));
  EXPECT_EQ(scoreAt(wednesdayAt(8, 0), invitation), 5);
}

}  // namespace
}  // namespace quorvel
