// The day at the current minute, on the pinned clock: Monday 2025-03-10 in Berlin.
#include "screens/10-today/next_class_state.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "model/schedule_store.h"
#include "platform/time/calendar.h"
#include "stores/meetup.h"
#include "stores/meetup_store.h"

namespace quorvel {
namespace {

// Monday 2025-03-10 at that time of day, in the device's zone.
Date monday(int hour, int minute) { return *Calendar::current().date(2025, 3, 10, hour, minute); }

// Days count from Monday as 0, so day 1 is Tuesday and day 6 is Sunday.
ClassItem lesson(std::string id, int day, std::string start, std::string end) {
  return ClassItem{.id = id, .subject = "Subject " + id, .day = day, .start = std::move(start), .end = std::move(end)};
}

// An accepted invitation from somebody else, which counts as current once it starts; tests of
// other rules change single fields afterwards. With `end` left out, the results below show it
// lasting one hour.
Meetup meetupAt(std::string id, Date start, std::optional<Date> end = std::nullopt) {
  return Meetup{.id = std::move(id),
                .organizerName = "Rita Lopes",
                .place = "Café",
                .startsAt = start,
                .endsAt = end,
                .isMine = false,
                .myStatus = MeetStatus::accepted};
}

// The state's case, when it is that case.
template <class Case>
std::optional<Case> as(const NextClassState& state) {
  // The value is copied out because callers pass the temporary returned by `at`, which is gone at
  // the end of their statement; a pointer into it would dangle.
  if (const Case* value = std::get_if<Case>(&state.value)) return *value;
  return std::nullopt;
}

class NextClassStateTest : public AppModelTest {
protected:
  // Moves the app clock and computes the state afresh. The timetable and meetups set before stay
  // in place, so one test can walk through several times of day.
  NextClassState at(int hour, int minute) {
    model->clock->setDate(monday(hour, minute));
    return nextClassState(*model);
  }
};

TEST_F(NextClassStateTest, FollowsTheClockThroughADayOfClasses) {
  model->schedule.setClasses(
      {lesson("a", 0, "10:00", "11:00"), lesson("b", 0, "13:00", "14:30"), lesson("tue", 1, "09:00", "10:00")});
  // The expected items are read back from the store instead of being built again, since the cases
  // compare whole items, including fields `lesson` does not set.
  const ClassItem first = model->schedule.classesOn(monday(0, 0)).at(0);
  const ClassItem second = model->schedule.classesOn(monday(0, 0)).at(1);
  const ClassItem tuesday = model->schedule.classesOn(monday(0, 0) + 86400.0).at(0);
  struct Case {
    int hour, minute;
    NextClassState expected;
  };
  // Progress is elapsed time over length: 10:59 is 59 minutes into a class of 60, and 14:29 is 89
  // minutes into one of 90. The `.0` keeps the division from being an integer one, which would
  // give 0.
  const Case cases[] = {
      {8, 0, {NextClassState::Next{.item = first, .minutesUntil = 120}}},
      {9, 59, {NextClassState::Next{.item = first, .minutesUntil = 1}}},
      // The start is inclusive: a class starting now is running, never next.
      {10, 0, {NextClassState::InClass{.item = first, .minutesLeft = 60, .progress = 0}}},
      {10, 59, {NextClassState::InClass{.item = first, .minutesLeft = 1, .progress = 59.0 / 60}}},
      // The end is exclusive: at 11:00 the first class is over and the second is next.
      {11, 0, {NextClassState::Next{.item = second, .minutesUntil = 120}}},
      {14, 29, {NextClassState::InClass{.item = second, .minutesLeft = 1, .progress = 89.0 / 90}}},
      {14, 30, {NextClassState::Done{.classCount = 2, .upcoming = NextClassState::Upcoming{"Tomorrow", tuesday}}}},
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(at(testCase.hour, testCase.minute), testCase.expected) << testCase.hour << ":" << testCase.minute;
}

TEST_F(NextClassStateTest, MovesOnWhenTheAppClockTicks) {
  model->schedule.setClasses({lesson("a", 0, "11:00", "12:00"), lesson("b", 0, "12:30", "13:00")});
  model->clock->setDate(monday(11, 59) + 30.0);
  ASSERT_TRUE(std::holds_alternative<NextClassState::InClass>(nextClassState(*model).value));
  EXPECT_EQ(std::get<NextClassState::InClass>(nextClassState(*model).value).minutesLeft, 1) << "seconds are ignored";
  // The app clock's own task replaces its date every 20 s.
  clock->advance(20);
  // Two steps are needed to leave the class: 11:59:30 plus 20 seconds is still 11:59, and plus 40
  // it is 12:00:10. At 12:00 lesson a is over and b, at 12:30, is 30 minutes away.
  clock->advance(20);
  const std::optional<NextClassState::Next> next = as<NextClassState::Next>(nextClassState(*model));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->item.id, "b");
  EXPECT_EQ(next->minutesUntil, 30);
}

TEST_F(NextClassStateTest, ADayWithoutClassesLooksAheadSevenDays) {
  struct Case {
    int day;
    const char* label;
  };
  // Days 1, 3 and 6 are also the offsets from the pinned Monday: offset 1 is named "Tomorrow", the
  // later ones by their weekday.
  const Case cases[] = {{1, "Tomorrow"}, {3, "Thursday"}, {6, "Sunday"}};
  for (const Case& testCase : cases) {
    model->schedule.setClasses({lesson("x", testCase.day, "09:00", "10:00")});
    const std::optional<NextClassState::Later> later = as<NextClassState::Later>(at(8, 0));
    ASSERT_TRUE(later) << testCase.label;
    EXPECT_EQ(later->label, testCase.label);
    EXPECT_EQ(later->item.id, "x");
  }

  // Only on the same weekday: after today's class the look-ahead reaches next Monday,
  // named as today.
  model->schedule.setClasses({lesson("x", 0, "09:00", "10:00")});
  const std::optional<NextClassState::Done> done = as<NextClassState::Done>(at(12, 0));
  ASSERT_TRUE(done);
  EXPECT_EQ(done->classCount, 1);
  ASSERT_TRUE(done->upcoming);
  EXPECT_EQ(done->upcoming->label, "Monday");

  model->schedule.setClasses({});
  // An empty week gives `Done` with a count of 0. `Later` needs an item to show, so it cannot
  // stand for this case.
  EXPECT_EQ(at(9, 0), (NextClassState{NextClassState::Done{.classCount = 0, .upcoming = std::nullopt}}));
}

TEST_F(NextClassStateTest, AMeetupNowWinsOverAClassAndListsThePeopleGoing) {
  // This class is running at all the times checked below, so each `InMeetup` result is a meetup
  // taking precedence over it.
  model->schedule.setClasses({lesson("a", 0, "17:00", "20:00")});
  Meetup mine = meetupAt("m1", monday(18, 0));
  mine.isMine = true;
  mine.place = "";
  // The user's own meetup carries no answer from the user, yet it has to count as current. The
  // empty place makes its title fall back to "Meetup".
  mine.myStatus = std::nullopt;
  mine.note = "Bring cards";
  // The declined and the blocked invitee drop out, which leaves four of the six. The first two are
  // named and the rest counted, so the invitee with a blank name still adds one to "2 others".
  mine.invitees = {
      {.userID = "AAAA-ME", .name = "Me Myself", .status = MeetStatus::accepted},
      {.userID = "b", .name = "Bruno Costa", .status = MeetStatus::accepted},
      {.userID = "c", .name = "Carla", .status = MeetStatus::accepted},
      {.userID = "d", .name = "Dora", .status = MeetStatus::declined},
      {.userID = "e", .name = "Eva", .status = MeetStatus::accepted, .blocked = true},
      {.userID = "f", .name = "  ", .status = MeetStatus::accepted},
  };
  // Starts later, so the one above is the first current meetup.
  Meetup other = meetupAt("m2", monday(18, 10));
  // m2 is put first in the list, so getting m1 at 18:15 shows that the start time decides and not
  // the order given.
  model->meetups.setItems({other, mine});

  // With the end taken as 19:00, 18:15 is 15 minutes into 60: 45 minutes left and a progress of
  // 0.25, which a double holds exactly.
  const std::optional<NextClassState::InMeetup> now = as<NextClassState::InMeetup>(at(18, 15));
  ASSERT_TRUE(now);
  // No signed-in user: nobody is left out for being the user.
  EXPECT_EQ(now->meetup, (MeetupNow{.id = "m1",
                                    .title = "Meetup",
                                    .start = "18:00",
                                    .end = "19:00",
                                    .people = "With Me, Bruno and 2 others",
                                    .note = "Bring cards",
                                    .minutesLeft = 45,
                                    .progress = 0.25}));
  EXPECT_EQ(std::get<NextClassState::InMeetup>(at(18, 59).value).meetup.id, "m1");
  // At 19:00 the meetup without an end is over; the later one (18:10 + 1 h) is still on.
  EXPECT_EQ(std::get<NextClassState::InMeetup>(at(19, 0).value).meetup.id, "m2");
  EXPECT_EQ(std::get<NextClassState::InMeetup>(at(19, 0).value).meetup.people, "With Rita");
  EXPECT_TRUE(std::holds_alternative<NextClassState::InClass>(at(19, 10).value));
}

TEST_F(NextClassStateTest, CurrentMeetupRules) {
  Meetup late = meetupAt("late", monday(23, 30));
  Meetup blocked = meetupAt("blocked", monday(9, 0));
  blocked.organizerBlocked = true;
  Meetup declinedByAll = meetupAt("declined", monday(9, 0), monday(10, 0));
  declinedByAll.isMine = true;
  declinedByAll.invitees = {{.userID = "x", .name = "Xana", .status = MeetStatus::declined}};
  Meetup unanswered = meetupAt("unanswered", monday(9, 0));
  unanswered.myStatus = MeetStatus::pending;
  model->meetups.setItems({late, blocked, declinedByAll, unanswered});

  model->clock->setDate(monday(9, 30));
  EXPECT_FALSE(currentMeetup(*model)) << "blocked, declined by all and unanswered meetups never count";

  // Without an end, a meetup at 23:30 runs into the next day: current until 23:59, ending 00:00.
  model->clock->setDate(monday(23, 45));
  const std::optional<MeetupNow> now = currentMeetup(*model);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->end, "00:00");
  // 1440 - 1425 is 15 minutes: the remaining time is counted to midnight, not to 00:30 when the
  // hour would be over.
  EXPECT_EQ(now->minutesLeft, 1440 - (23 * 60 + 45));
  EXPECT_EQ(now->people, "With Rita");
  model->clock->setDate(monday(23, 59));
  EXPECT_TRUE(currentMeetup(*model));
}

TEST_F(NextClassStateTest, MultiDayEventPiecesAndBrokenTimes) {
  // Sunday 18:00 to Tuesday 10:00: Monday is its middle day.
  model->schedule.overrides.setEvents({CalendarEvent{
      .id = "E1", .date = "2025-03-09", .title = "Trip", .start = "18:00", .end = "10:00", .endDate = "2025-03-11"}});
  EXPECT_EQ(at(12, 0), (NextClassState{NextClassState::Done{.classCount = 0, .upcoming = std::nullopt}}))
      << "a middle piece is neither running, next nor counted, and a last piece never starts";
  // Monday still has no timed item while the trip crosses it, so a class later in the week gives
  // `Later` and not `Done`. Tuesday, with the trip's last piece, is passed over for Wednesday.
  model->schedule.setClasses({lesson("wed", 2, "09:00", "10:00")});
  const std::optional<NextClassState::Later> later = as<NextClassState::Later>(at(12, 0));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->label, "Wednesday");
  EXPECT_EQ(later->item.id, "wed");

  // A class whose end precedes its start never runs; from its start on it is over.
  model->schedule.overrides.setEvents({});
  model->schedule.setClasses({lesson("odd", 0, "10:00", "09:00")});
  // Before its start the class is chosen as next by the start alone; the end of 09:00 plays no
  // part.
  EXPECT_TRUE(std::holds_alternative<NextClassState::Next>(at(9, 0).value));
  const std::optional<NextClassState::Done> done = as<NextClassState::Done>(at(10, 0));
  ASSERT_TRUE(done);
  EXPECT_EQ(done->classCount, 1);
  ASSERT_TRUE(done->upcoming);
  EXPECT_EQ(done->upcoming->label, "Monday");
}

}  // namespace
}  // namespace quorvel
