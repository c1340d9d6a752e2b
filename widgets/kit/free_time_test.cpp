/*
 * Pins down free windows, busy times, name phrases and the accounts made for unknown people, in
 * tables of cases. The free-time cases share one fixed Monday, with weekdays counted from 0 for
 * Monday. Times go in as "HH:MM" and are expected back as minutes after midnight: the windows lie
 * between 480, which is 08:00, and 1140, which is 19:00. The account test works on the shared
 * friend directory and empties it at the end.
 */
#include "widgets/kit/free_time.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/time/calendar.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {
namespace {

// Monday 10 March 2025, noon.
Date mondayNoon() { return *Calendar::current().date(2025, 3, 10, 12, 0, 0); }

ClassItem ownClass(int weekday, std::string start, std::string end, std::string id) {
  return {.id = std::move(id), .subject = "Maths", .day = weekday, .start = std::move(start), .end = std::move(end)};
}

Slot friendSlot(int weekday, std::string start, std::string end) {
  return {.day = weekday, .start = std::move(start), .end = std::move(end)};
}

QuorEntry entryOnMonday(std::vector<ClassItem> classes, PlanSnapshot plan = {}) {
  return QuorEntry::at(
      mondayNoon(), std::make_shared<const QuorData>(QuorData{.classes = std::move(classes), .plan = std::move(plan)}));
}

TEST(FreeTimeTest, TheWindowsSharedWithFriendsWhoAreNotPaused) {
  // On Monday the student is busy from 540 to 600 and from 780 to 840; the Tuesday class must not
  // cut into that day.
  const std::vector<ClassItem> mine{ownClass(0, "09:00", "10:00", "mon-a"), ownClass(0, "13:00", "14:00", "mon-b"),
                                    ownClass(1, "10:00", "18:00", "tue")};
  // The override says "MON-B" while the class has the id "mon-b", so the match has to ignore case.
  // With the afternoon class gone, 600 to 1140 becomes one window.
  const PlanSnapshot skipAfternoon{
      .overrides = {{.id = "o1", .classID = "MON-B", .date = "2025-03-10", .kind = "cancelled"}}};
  // Lunch from 690 to 750 cuts the window 600 to 780 into 90 and 30 minutes. The Wednesday slot
  // spans the whole day and would show at once if weekdays were mixed up.
  const Account lunch{
      .id = "f1", .name = "Ada", .schedule = {friendSlot(0, "11:30", "12:30"), friendSlot(2, "08:00", "19:00")}};
  // Were the pause ignored, this slot from 480 to 1140 would leave no window at all.
  const Account pausedAllDay{.id = "f2", .name = "Ben", .schedule = {friendSlot(0, "08:00", "19:00")}, .paused = true};
  // The slot runs past 1140, so the last window ends at its start, 1050, and none follows.
  const Account evening{.id = "f3", .name = "Cleo", .schedule = {friendSlot(0, "17:30", "20:00")}};
  // The minimum is inclusive: an empty day has 1140 - 480 = 660 minutes, so 660 keeps it and 661
  // drops it. With 61, the 60 minutes from 480 and the 30 from 750 go, while the windows of 90 and
  // 300 stay.
  const struct Case {
    const char* what;
    std::vector<ClassItem> classes;
    PlanSnapshot plan;
    std::vector<Account> friends;
    std::int64_t minimum;
    std::vector<Interval> windows;
  } cases[] = {
      {"nothing planned", {}, {}, {}, 660, {{480, 1140}}},
      {"nothing planned, longer minimum", {}, {}, {}, 661, {}},
      {"my own day", mine, {}, {}, 30, {{480, 540}, {600, 780}, {840, 1140}}},
      {"a cancelled class is free", mine, skipAfternoon, {}, 30, {{480, 540}, {600, 1140}}},
      {"a friend's lunch", mine, {}, {lunch}, 30, {{480, 540}, {600, 690}, {750, 780}, {840, 1140}}},
      {"the minimum drops short windows", mine, {}, {lunch}, 61, {{600, 690}, {840, 1140}}},
      {"a paused friend counts for nothing", mine, {}, {pausedAllDay}, 30, {{480, 540}, {600, 780}, {840, 1140}}},
      {"an evening past 19:00", {}, {}, {evening}, 30, {{480, 1050}}},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(
        entryOnMonday(testCase.classes, testCase.plan).peopleSlots(testCase.friends, mondayNoon(), testCase.minimum),
        testCase.windows)
        << testCase.what;
  }
}

TEST(FreeTimeTest, MyBusyTimeIsMergedAndLeavesSkippedOccurrencesOut) {
  // The classes to be merged come unsorted: 540 to 600 touches 600 to 660, which overlaps 630 to
  // 720, so the three become 540 to 720, while 840 to 900 stays apart.
  const struct Case {
    const char* what;
    std::vector<ClassItem> classes;
    PlanSnapshot plan;
    std::vector<Interval> busy;
  } cases[] = {
      {"no classes", {}, {}, {}},
      {"touching and overlapping classes merge",
       {ownClass(0, "10:00", "11:00", "b"), ownClass(0, "09:00", "10:00", "a"), ownClass(0, "10:30", "12:00", "c"),
        ownClass(0, "14:00", "15:00", "d")},
       {},
       {{540, 720}, {840, 900}}},
      {"another weekday is not busy", {ownClass(1, "09:00", "10:00", "tue")}, {}, {}},
      {"a day off leaves the day free",
       {ownClass(0, "09:00", "10:00", "a")},
       {.ranges = {{.id = "r", .start = "2025-03-10", .end = "2025-03-11", .label = "Break"}}},
       {}},
      {"a skipped class is free",
       {ownClass(0, "09:00", "10:00", "a"), ownClass(0, "11:00", "12:00", "b")},
       {.overrides = {{.id = "o", .classID = "a", .date = "2025-03-10", .kind = "skipped"}}},
       {{660, 720}}},
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(entryOnMonday(testCase.classes, testCase.plan).myBusyIntervals(mondayNoon()), testCase.busy)
        << testCase.what;
}

TEST(FreeTimeTest, JoinedNames) {
  // From four names on, the first is named and the rest are counted: eleven names give 10 others.
  const struct Case {
    std::vector<std::string> names;
    std::string phrase;
  } cases[] = {
      {{}, ""},
      {{"Daz"}, "Daz"},
      {{"Daz", "Ben"}, "Daz and Ben"},
      {{"Daz", "Ben", "Cleo"}, "Daz, Ben and Cleo"},
      {{"Daz", "Ben", "Cleo", "Dan"}, "Daz and 3 others"},
      {{"Daz", "Ben", "Cleo", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "Jo", "Kim"}, "Daz and 10 others"},
  };
  for (const Case& testCase : cases) EXPECT_EQ(joinedNames(testCase.names), testCase.phrase);
}

TEST(FreeTimeTest, APersonTheDirectoryDoesNotKnowKeepsTheirNameAndAColourOfTheirId) {
  TemporaryContainer container;
  FriendDirectory& directory = FriendDirectory::shared();
  // The second account bears the name that marks an unknown id, but its email shows that it is
  // stored, so it must come back unchanged.
  directory.update(
      {{.id = "known", .name = "Ada Lovelace", .color = SubjectColor::sky},
       {.id = "stored-friend", .name = "Friend", .email = "friend@example.com", .color = SubjectColor::sage}});
  // The hash of "abc" is 440920331, which leaves 5 when divided by 6 and so picks rose, the last
  // of the six colours.
  const struct Case {
    std::string id;
    std::string name;
    std::string shownName;
    SubjectColor color;
  } cases[] = {
      {"abc", "Daz", "Daz", SubjectColor::rose},
      {"", "Nobody", "Nobody", SubjectColor::amber},
      {"known", "Someone else", "Ada Lovelace", SubjectColor::sky},
      {"stored-friend", "Ben", "Friend", SubjectColor::sage},
  };
  for (const Case& testCase : cases) {
    const Account account = personAccount(testCase.id, testCase.name);
    EXPECT_EQ(account.id, testCase.id);
    EXPECT_EQ(account.name, testCase.shownName) << testCase.id;
    EXPECT_EQ(account.color, testCase.color) << testCase.id;
  }
  const Account standIn = personAccount("abc", "Daz");
  EXPECT_TRUE(standIn.email.empty());
  EXPECT_TRUE(standIn.schedule.empty());
  EXPECT_FALSE(standIn.paused || standIn.fullSchedule || standIn.sameClassAlert);
  EXPECT_FALSE(standIn.plan || standIn.refID || standIn.avatarRev);
  // The directory is one shared object, so accounts left in it would reach later tests.
  directory.update({});
}

}  // namespace
}  // namespace quorvel
