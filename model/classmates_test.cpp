/*
 * Exercises the classmate list against a filled friend directory, and the badge text on plain
 * slots. The fixture loads the shared directory before each of its tests and empties it
 * afterwards; the badge test needs neither.
 */
#include "model/classmates.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

const Date monday = *Calendar::current().date(2025, 3, 10, 12);

Slot slot(int day, std::string start, std::string end, std::string subject) {
  Slot made;
  made.day = day;
  made.start = std::move(start);
  made.end = std::move(end);
  made.subject = std::move(subject);
  return made;
}

Account friendWith(std::string id, std::string name, std::vector<Slot> schedule) {
  Account account;
  account.id = std::move(id);
  account.name = std::move(name);
  account.schedule = std::move(schedule);
  return account;
}

Account withSharingPaused(Account account) {
  account.paused = true;
  return account;
}

// Reduces the result to id and status, so an expectation checks who is listed, in what order and
// with which text, without spelling out whole accounts.
std::vector<std::pair<std::string, std::string>> listed(const std::vector<Classmate>& classmates) {
  std::vector<std::pair<std::string, std::string>> list;
  for (const Classmate& mate : classmates) list.emplace_back(mate.acc.id, mate.status);
  return list;
}

class EventClassmatesTest : public testing::Test {
protected:
  // Measured against an event on Monday from 18:00 to 19:00, "bea" and "ana" match despite letter
  // case and a trailing space. The others each fail one condition: sharing paused, a slot that
  // ends as the event starts, another weekday, another subject.
  void SetUp() override {
    FriendDirectory::shared().update({
        friendWith("bea", "bea", {slot(0, "17:00", "19:00", "physics lab")}),
        friendWith("ana", "Ana", {slot(0, "18:30", "20:00", "Physics Lab ")}),
        withSharingPaused(friendWith("paused", "Al", {slot(0, "18:00", "19:00", "Physics Lab")})),
        friendWith("early", "Cy", {slot(0, "17:00", "18:00", "Physics Lab")}),
        friendWith("tuesday", "Di", {slot(1, "18:00", "19:00", "Physics Lab")}),
        friendWith("other", "Ed", {slot(0, "18:00", "19:00", "Chemistry")}),
    });
  }
  // The directory outlives the test, so its accounts would otherwise still be there for the next
  // one.
  void TearDown() override { FriendDirectory::shared().update({}); }

  // Fixture members are built before `SetUp` and destroyed after `TearDown`, so the container and
  // the clock are in place whenever the directory is updated.
  TemporaryContainer container;
  ScopedManualClock clock;
  // "unknown" has no account in the directory and must not appear in a list.
  const std::vector<std::string> everyone = {"bea", "ana", "paused", "early", "tuesday", "other", "unknown"};
};

// At 18:45 both slots hold the minute. At 18:10 Ana's, which starts at 18:30, does not yet.
// Without a minute nobody is here now. "ana" comes first although "bea" leads the id list, which
// shows the sorting by name.
TEST_F(EventClassmatesTest, ListsTheFriendsInTheSameEventSortedByName) {
  EXPECT_EQ(listed(eventClassmates("  PHYSICS lab\t", "18:00", "19:00", monday, 18 * 60 + 45, everyone)),
            (std::vector<std::pair<std::string, std::string>>{{"ana", "Here now"}, {"bea", "Here now"}}));
  EXPECT_EQ(listed(eventClassmates("Physics Lab", "18:00", "19:00", monday, 18 * 60 + 10, everyone)),
            (std::vector<std::pair<std::string, std::string>>{{"ana", "Also going"}, {"bea", "Here now"}}));
  EXPECT_EQ(listed(eventClassmates("Physics Lab", "18:00", "19:00", monday, std::nullopt, everyone)),
            (std::vector<std::pair<std::string, std::string>>{{"ana", "Also going"}, {"bea", "Also going"}}));
}

// The test above passes a title ending in a tab, which is trimmed; a line break stays in the key
// and matches no subject.
TEST_F(EventClassmatesTest, ATitleWithALineBreakIsNotTrimmedOfIt) {
  EXPECT_TRUE(eventClassmates("Physics Lab\n", "18:00", "19:00", monday, std::nullopt, everyone).empty());
}

// 10:00 is the slot's end and already outside it. The same minute on another weekday, or no slots
// at all, gives the general text as well.
TEST(ClassmateBadge, SaysWhetherTheFriendIsThereNow) {
  const std::vector<Slot> slots = {slot(0, "09:00", "10:00", "Physics")};
  EXPECT_EQ(classmateBadge(slots, 0, 9 * 60 + 30), "Also here now");
  EXPECT_EQ(classmateBadge(slots, 0, 10 * 60), "Also has this class");
  EXPECT_EQ(classmateBadge(slots, 1, 9 * 60 + 30), "Also has this class");
  EXPECT_EQ(classmateBadge({}, 0, 0), "Also has this class");
}

}  // namespace
}  // namespace quorvel
