/*
 * Checks which topic the lock widgets choose for a given minute and set of data. A test builds an
 * entry from lockAt() and a QuorData, passes it to one of the topic functions and compares a
 * one-line text of the answer, made by describe(), with the expected one. The moments asked about
 * lie on Wednesday 12 March 2025. Free friends come from FriendDirectory::shared(), which outlives
 * a test, so a test that needs one fills it before asking for topics and the fixture empties it
 * afterwards.
 */
#include "widgets/lock/lock_topic.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "widgets/lock/lock_test_data.h"

namespace quorvel {
namespace {

// "inClass Maths", "nextClass Art Tomorrow", "exam Chemistry 0", "nothing No classes", …
std::string describe(const LockTopic& topic) {
  // std::get_if gives null unless the state holds that alternative, so one branch at most is
  // taken. Nothing is read last with std::get: a state of a kind with no branch here throws
  // std::bad_variant_access and fails the test rather than passing as some other text.
  if (const auto* in = std::get_if<LockTopic::InClass>(&topic.state)) return "inClass " + in->item.subject;
  if (const auto* next = std::get_if<LockTopic::NextClass>(&topic.state))
    return "nextClass " + next->item.subject + (next->label ? " " + *next->label : "");
  if (const auto* exam = std::get_if<LockTopic::NextExam>(&topic.state))
    return "exam " + exam->exam.subject + " " + std::to_string(exam->days);
  if (const auto* meetup = std::get_if<LockTopic::Meetup>(&topic.state)) return "meetup " + meetup->meetup.place;
  if (const auto* friends = std::get_if<LockTopic::Friends>(&topic.state))
    return "friends " + std::to_string(friends->list.size());
  // The number after the plus counts the items behind the first, so two items read "+1" and a
  // single one "+0". Both front() and the unsigned size() - 1 need an agenda with at least one
  // item.
  if (const auto* agenda = std::get_if<LockTopic::Agenda>(&topic.state))
    return "agenda " + agenda->label + " " + agenda->items.front().title + " +" +
           std::to_string(agenda->items.size() - 1);
  if (const auto* menu = std::get_if<LockTopic::Menu>(&topic.state))
    return "menu " + menu->label + " " + menu->first.title + (menu->second ? " / " + menu->second->title : "");
  return "nothing " + std::get<LockTopic::Nothing>(topic.state).text;
}

// Sets an id and a name and leaves the rest of the account at its defaults, which is enough for
// the friend to count as free here.
Account freeFriend(std::string id, std::string name) {
  Account account;
  account.id = std::move(id);
  account.name = std::move(name);
  return account;
}

class LockTopicTest : public ::testing::Test {
protected:
  // The directory belongs to the whole process, so a friend left in it could turn up in the next
  // test. Clearing it in the destructor also covers a test that failed or returned early.
  ~LockTopicTest() override { FriendDirectory::shared().update({}); }
};

// An exam today beats the classes until it ends at 18:00, when tomorrow's class takes over. An
// exam tomorrow is weaker: at 06:00 Maths is 180 minutes off and the exam wins, at 07:00 it is 120
// minutes off and the class wins, and at 10:45 the exam is back in front of Physics.
TEST_F(LockTopicTest, TheAutomaticTopicFollowsASimulatedDayAndAnExamTodayWinsOverEveryClass) {
  QuorData plain = lockDay();
  QuorData examToday = lockDay();
  examToday.exams = {lockExam("2025-03-12", "16:00", "18:00")};
  QuorData examTomorrow = lockDay();
  examTomorrow.exams = {lockExam("2025-03-13", "09:00", "11:00")};
  struct Case {
    const char* name;
    // A reference, so the rows share three data sets without copying them; those sets have to
    // outlive the table.
    const QuorData& data;
    int hour, minute;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"early: the first class, however far", plain, 6, 0, "nextClass Maths"},
      {"two hours before the first class", plain, 7, 0, "nextClass Maths"},
      {"in the first class", plain, 9, 30, "inClass Maths"},
      {"between classes", plain, 10, 45, "nextClass Physics"},
      {"in the second class", plain, 13, 30, "inClass Physics"},
      {"after the last class: tomorrow's", plain, 15, 0, "nextClass Art Tomorrow"},
      {"exam today, early", examToday, 6, 0, "exam Chemistry 0"},
      {"exam today over the class in progress", examToday, 9, 30, "exam Chemistry 0"},
      {"exam today over the second class", examToday, 13, 30, "exam Chemistry 0"},
      {"exam today in its last minute", examToday, 17, 59, "exam Chemistry 0"},
      {"exam today over: tomorrow's class", examToday, 18, 0, "nextClass Art Tomorrow"},
      {"exam tomorrow before a class three hours away", examTomorrow, 6, 0, "exam Chemistry 1"},
      {"a class within two hours before tomorrow's exam", examTomorrow, 7, 0, "nextClass Maths"},
      {"in class before tomorrow's exam", examTomorrow, 9, 30, "inClass Maths"},
      {"tomorrow's exam before a class later today", examTomorrow, 10, 45, "exam Chemistry 1"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(describe(automaticTopic(lockEntry(lockAt(each.hour, each.minute), each.data))), each.expected)
        << each.name;
}

// Most rows set two candidates against each other. At 07:00 a meetup at 08:50 is 110 minutes off
// and beats Maths at 120; at 10:45 one at 20:00 is 9 hours 15 minutes off, inside twelve hours,
// and beats Physics.
TEST_F(LockTopicTest, TheAutomaticStepsTakeMeetupsExamsAndFriendsInTheirOrder) {
  // In the directory for the whole table, but it counts only in rows whose friendIDs name "f1".
  FriendDirectory::shared().update({freeFriend("f1", "Daz Eziz")});
  // Changes a fresh lockDay() for each row, so no row affects another. Rows that assign classes
  // replace the day's own: otherwise Maths would be in progress at 09:00 and hide the limit being
  // tested.
  const auto with = [](auto change) {
    QuorData data = lockDay();
    change(data);
    return data;
  };
  struct Case {
    const char* name;
    QuorData data;
    int hour, minute;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"a meetup under way over the class in progress",
       with([](QuorData& d) { d.meetups = {lockMeetup(lockAt(9, 0), lockAt(10, 0))}; }), 9, 30, "meetup Cafe"},
      {"a meetup within two hours over a class within two",
       with([](QuorData& d) { d.meetups = {lockMeetup(lockAt(8, 50))}; }), 7, 0, "meetup Cafe"},
      {"a class at 120 minutes", with([](QuorData& d) {
         // Day 2 is Wednesday, with Monday as 0. From 09:00 to 11:00 is exactly 120 minutes, the
         // last distance at which the class beats the exam.
         d.classes = {lockClass("Late", 2, "11:00", "12:00")};
         d.exams = {lockExam("2025-03-14", "09:00", "11:00")};
       }),
       9, 0, "nextClass Late"},
      {"a class at 121 minutes gives way to an exam in two days", with([](QuorData& d) {
         d.classes = {lockClass("Late", 2, "11:01", "12:00")};
         d.exams = {lockExam("2025-03-14", "09:00", "11:00")};
       }),
       9, 0, "exam Chemistry 2"},
      {"an exam in four days waits behind a later class",
       with([](QuorData& d) { d.exams = {lockExam("2025-03-16", "09:00", "11:00")}; }), 10, 45, "nextClass Physics"},
      {"a meetup within twelve hours before a later class",
       with([](QuorData& d) { d.meetups = {lockMeetup(lockAt(20, 0))}; }), 10, 45, "meetup Cafe"},
      {"free friends once the day's classes are over", with([](QuorData& d) { d.friendIDs = {"f1"}; }), 15, 0,
       "friends 1"},
      {"sharing paused: tomorrow's class instead", with([](QuorData& d) {
         // The friend is still free in the directory, yet the pause takes friends out of the
         // choice.
         d.friendIDs = {"f1"};
         d.paused = true;
       }),
       15, 0, "nextClass Art Tomorrow"},
      {"nothing at all", QuorData{}, 12, 0, "nothing Nothing planned"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(describe(automaticTopic(lockEntry(lockAt(each.hour, each.minute), each.data))), each.expected)
        << each.name;
}

// An exam is over in the minute it ends: 08:59 gives 0 days, 09:00 gives none. Without an end it
// lasts two hours, here until 10:00. Days are calendar days, not spans of 24 hours: at 23:59 an
// exam at 08:00 is about eight hours away and counts as 1, and 12 March to 1 April is 19 + 1 = 20
// although the clock change shortens the time between. An unreadable date is kept, with 0 days.
TEST_F(LockTopicTest, TheNextExamDropsEndedExamsAndCountsCalendarDays) {
  struct Case {
    const char* name;
    Exam exam;
    int hour, minute;
    std::optional<int> days;
  };
  const std::vector<Case> cases{
      {"ended today", lockExam("2025-03-12", "08:00", "09:00"), 9, 0, std::nullopt},
      {"in its last minute", lockExam("2025-03-12", "08:00", "09:00"), 8, 59, 0},
      {"without an end: two hours", lockExam("2025-03-12", "08:00", std::nullopt), 9, 59, 0},
      {"without an end, after two hours", lockExam("2025-03-12", "08:00", std::nullopt), 10, 0, std::nullopt},
      {"without a start: all day", lockExam("2025-03-12", std::nullopt, std::nullopt), 23, 59, 0},
      {"yesterday", lockExam("2025-03-11", std::nullopt, std::nullopt), 0, 0, std::nullopt},
      {"tomorrow, seen at 23:59", lockExam("2025-03-13", "08:00", std::nullopt), 23, 59, 1},
      {"across the change to summer time", lockExam("2025-04-01", "08:00", std::nullopt), 9, 0, 20},
      {"a date that does not read", lockExam("2025-13-40", "08:00", std::nullopt), 9, 0, 0},
  };
  for (const Case& each : cases) {
    const std::optional<LockTopic::NextExam> next =
        nextExamWithDays(lockEntry(lockAt(each.hour, each.minute), {.exams = {each.exam}}));
    // Comparing optionals checks at once whether the exam was dropped and, if it was kept, its day
    // count.
    EXPECT_EQ(next ? std::optional(next->days) : std::nullopt, each.days) << each.name;
  }
}

// The topics are worked out while the table is being built, so the directory has to hold the
// friend before that.
TEST_F(LockTopicTest, EachKindHasItsTopicAndItsOwnTextForNothing) {
  FriendDirectory::shared().update({freeFriend("f1", "Daz Eziz")});
  QuorData none;
  QuorData friendsOnly{.friendIDs = {"f1"}};
  QuorData paused{.friendIDs = {"f1"}, .paused = true};
  // The 27th is 15 days after the 12th and the 25th is 13, one on each side of the limit for
  // meetups.
  QuorData farMeetup{.meetups = {lockMeetup(lockAt(9, 0, 0, 27))}};
  QuorData nearMeetup{.meetups = {lockMeetup(lockAt(9, 0, 0, 25))}};
  QuorData day = lockDay();
  // 19 days left in March and 30 in April make 49. The exam topics show it at that distance, while
  // the automatic topic stays with Physics.
  day.exams = {lockExam("2025-04-30", "09:00", "11:00")};
  const Date noon = lockAt(12, 0);
  struct Case {
    const char* name;
    LockTopic topic;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"classes: the next one today", countdownTopic(lockEntry(noon, day), WCountdownKind::classes),
       "nextClass Physics"},
      {"classes: none", countdownTopic(lockEntry(noon, none), WCountdownKind::classes), "nothing No classes"},
      {"exams: any distance", countdownTopic(lockEntry(noon, day), WCountdownKind::exams), "exam Chemistry 49"},
      {"exams: none", countdownTopic(lockEntry(noon, none), WCountdownKind::exams), "nothing No exams coming up"},
      {"meetups: 15 days ahead is too far", countdownTopic(lockEntry(noon, farMeetup), WCountdownKind::meetups),
       "nothing No plans yet"},
      {"meetups: 13 days ahead", countdownTopic(lockEntry(noon, nearMeetup), WCountdownKind::meetups), "meetup Cafe"},
      {"friends: no friends", countdownTopic(lockEntry(noon, none), WCountdownKind::friends), "nothing No friends yet"},
      {"friends: one free", countdownTopic(lockEntry(noon, friendsOnly), WCountdownKind::friends), "friends 1"},
      {"friends: paused", countdownTopic(lockEntry(noon, paused), WCountdownKind::friends), "nothing No one free now"},
      {"glance now is classes", glanceTopic(lockEntry(noon, none), WGlanceKind::now), "nothing No classes"},
      {"glance exam", glanceTopic(lockEntry(noon, day), WGlanceKind::exam), "exam Chemistry 49"},
      {"glance meetup", glanceTopic(lockEntry(noon, farMeetup), WGlanceKind::meetup), "nothing No plans yet"},
      {"glance friends", glanceTopic(lockEntry(noon, paused), WGlanceKind::friends), "nothing No one free now"},
      {"glance automatic", glanceTopic(lockEntry(noon, day), WGlanceKind::automatic), "nextClass Physics"},
      {"glance agenda with nothing ahead", glanceTopic(lockEntry(noon, none), WGlanceKind::agenda),
       "nothing Nothing planned"},
      {"glance menu unavailable", glanceTopic(lockEntry(noon, none), WGlanceKind::menu), "nothing Cafeteria menu"},
  };
  for (const Case& each : cases) EXPECT_EQ(describe(each.topic), each.expected) << each.name;
}

TEST_F(LockTopicTest, TheAgendaTakesTheRestOfTodayElseTheFirstDayAheadWithItsLabel) {
  // The 22nd is 12 + 10, too far ahead for a label such as Tomorrow, so the weekday and date stand
  // in.
  QuorData tenDaysAhead{
      .plan = {.events = {{.id = "e1", .date = "2025-03-22", .title = "Trip", .start = "10:00", .end = "12:00"}}}};
  struct Case {
    const char* name;
    QuorData data;
    int hour, minute;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"the rest of today", lockDay(), 10, 45, "agenda Today Physics +0"},
      {"today, with the class in progress", lockDay(), 9, 30, "agenda Today Maths +1"},
      {"after the last item: tomorrow", lockDay(), 23, 0, "agenda Tomorrow Art +0"},
      {"ten days ahead: a short date", tenDaysAhead, 12, 0, "agenda Sat, Mar 22 Trip +0"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(describe(agendaTopic(lockEntry(lockAt(each.hour, each.minute), each.data))), each.expected) << each.name;
}

TEST_F(LockTopicTest, TheMenuStartsTomorrowFromThreeSkipsSoupOnlyDaysAndAddsAnotherVegetarianDish) {
  const auto dish = [](std::string date, std::string kind, int position, std::string title) {
    return WDish{.kind = std::move(kind), .position = position, .title = std::move(title), .date = std::move(date)};
  };
  QuorData data;
  // The dishes are out of order: "Main A / Veg A" comes out only if soup is left aside, a main
  // goes before a vegetarian dish, and position 1 beats position 2 within a kind.
  data.menu = {.access = WMenuCache::Access::available,
               .dishes = {dish("2025-03-12", "soup", 1, "Soup A"), dish("2025-03-12", "vegetarian", 2, "Veg B"),
                          dish("2025-03-12", "main", 1, "Main A"), dish("2025-03-12", "vegetarian", 1, "Veg A"),
                          dish("2025-03-13", "soup", 1, "Soup only"), dish("2025-03-14", "vegetarian", 1, "Lone veg")}};
  struct Case {
    const char* name;
    int hour, minute;
    std::string expected;
  };
  // At 15:00 the search starts on Thursday, finds only soup and moves on to Friday. The single
  // dish there is already vegetarian and has no other beside it, so no second one follows.
  const std::vector<Case> cases{
      {"before 15:00, today", 14, 59, "menu Today Main A / Veg A"},
      {"from 15:00, tomorrow's soup-only day is skipped", 15, 0, "menu Friday Lone veg"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(describe(menuTopic(lockEntry(lockAt(each.hour, each.minute), data))), each.expected) << each.name;

  // An available menu without a day to show says so; the same dishes under unverified access give
  // just the menu's name, so access outweighs the dishes.
  data.menu.dishes = {dish("2025-03-12", "soup", 1, "Soup A")};
  EXPECT_EQ(describe(menuTopic(lockEntry(lockAt(10, 0), data))), "nothing No menu yet");
  data.menu.access = WMenuCache::Access::unverified;
  EXPECT_EQ(describe(menuTopic(lockEntry(lockAt(10, 0), data))), "nothing Cafeteria menu");
}

}  // namespace
}  // namespace quorvel
