/*
 * Checks the answers of a timeline entry against dates in March 2025, mostly on Wednesday the
 * 12th. Small helpers build classes, friends and entries, and the tests then either pick the
 * entry's date or overwrite its weekday or minute to reach a boundary. Most answers come from the
 * entry and its data alone. Pending invitations also depend on the device's clock, which is
 * therefore set by hand, and friend names and schedules come from the shared directory, which is
 * filled and emptied around the test that needs it.
 */
#include "widgets/data/quor_entry.h"

#include <gtest/gtest.h>

#include "model/friend_directory.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// 10 March 2025 is a Monday, so day 12 is weekday index 2 and day 16 is index 6. The result is
// dereferenced unchecked, so the arguments must name a real day and time.
Date localTime(int day, int hour, int minute, int second = 0) {
  return *Calendar::current().date(2025, 3, day, hour, minute, second);
}

// The id joins subject, weekday and start, for example "Maths210:00", so two classes alike in all
// three would share an id. Braced initialisers run in order, which lets the id read `subject` and
// `start` before they are moved from; putting `id` later would break it.
ClassItem classOn(int weekday, std::string start, std::string end, std::string subject = "Maths") {
  return {.id = subject + std::to_string(weekday) + start,
          .subject = std::move(subject),
          .day = weekday,
          .start = std::move(start),
          .end = std::move(end)};
}

// No memo is passed, so these entries expand the classes of a day anew on each question.
QuorEntry entryAt(Date date, std::vector<ClassItem> classes) {
  return QuorEntry::at(date, std::make_shared<const QuorData>(QuorData{.classes = std::move(classes)}));
}

TEST(QuorEntryTest, TheSelectedDayIsADayOfTheEntrysWeek) {
  QuorEntry entry =
      entryAt(localTime(12, 15, 0), {classOn(0, "09:00", "10:00", "Monday"), classOn(2, "09:00", "10:00", "Wednesday"),
                                     classOn(1, "09:00", "10:00", "Tuesday")});
  // Changing `day` leaves `date` on Wednesday the 12th. The selected day is worked out from both:
  // two days back from index 2 to index 0 gives the 10th, with 15:00 kept.
  entry.day = 0;
  EXPECT_EQ(entry.selectedDayDate(), localTime(10, 15, 0));
  ASSERT_EQ(entry.classes(0).size(), 1u);
  EXPECT_EQ(entry.classes(0)[0].subject, "Monday");
  EXPECT_EQ(entry.classes(2)[0].subject, "Wednesday");
  // A Friday selected: Tuesday is the one four days later.
  entry.day = 4;
  // From Friday the 14th the next Tuesday is the 18th, since the search runs forward and does not
  // go back to the 11th of the same week.
  EXPECT_EQ(entry.classes(1)[0].subject, "Tuesday");
}

TEST(QuorEntryTest, TheClassOfNowUsesTheWholeMinute) {
  const std::vector<ClassItem> classes{classOn(2, "10:00", "11:00")};
  QuorEntry entry = entryAt(localTime(12, 10, 0), classes);
  // Truncation makes this minute 600, so 660 - 600 leaves 60 minutes. Rounding would give 601 and
  // 59 left.
  entry.minute = 600.9;
  ASSERT_TRUE(entry.currentClass());
  EXPECT_EQ(entry.nowState(), (NowState{NowState::InClass{.item = classes[0], .left = 60}}));
  // A class that starts at the entry's minute is already the current one and must not be listed as
  // upcoming too.
  EXPECT_TRUE(entry.upcomingClassesToday().empty());
  // The end is exclusive: at minute 660 a class ending at 11:00 is over.
  entry.minute = 660;
  EXPECT_FALSE(entry.currentClass());
  entry.minute = 599;
  EXPECT_EQ(entry.nowState(), (NowState{NowState::Next{.item = classes[0], .until = 1}}));
}

TEST(QuorEntryTest, NowStatesAfterTheDaysClassesAndOnADayWithout) {
  const std::vector<ClassItem> wednesday{classOn(2, "08:00", "09:00"), classOn(2, "10:00", "11:00"),
                                         classOn(2, "12:00", "13:00"), classOn(3, "09:00", "10:00")};
  // Finished classes of the day win over Thursday's coming one, and the count covers Wednesday's
  // three, not all four.
  EXPECT_EQ(entryAt(localTime(12, 18, 0), wednesday).nowState(), (NowState{NowState::Done{.count = 3}}));

  const std::vector<ClassItem> thursday{classOn(3, "09:00", "10:00")};
  // From Tuesday the 11th the class is two days off and is named by its weekday; from Wednesday
  // the 12th it is one day off and becomes "Tomorrow".
  EXPECT_EQ(entryAt(localTime(11, 18, 0), thursday).nowState(),
            (NowState{NowState::Later{.label = "Thursday", .item = thursday[0]}}));
  EXPECT_EQ(entryAt(localTime(12, 18, 0), thursday).nowState(),
            (NowState{NowState::Later{.label = "Tomorrow", .item = thursday[0]}}));
  EXPECT_EQ(entryAt(localTime(12, 18, 0), {}).nowState(), NowState{});

  // Classes only on Mondays, asked on a Monday evening: next Monday's first, by name.
  const std::vector<ClassItem> mondays{classOn(0, "09:00", "10:00")};
  // At 20:00 the 09:00 class of the 10th is over, so the next one is on the 17th. The look ahead
  // has to include the seventh day; stopping at six would find nothing.
  const auto next = entryAt(localTime(10, 20, 0), mondays).nextClass();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->second, "Monday");
}

TEST(QuorEntryTest, EntriesSharingAMemoAnswerAsEntriesWithout) {
  const auto data = std::make_shared<const QuorData>(
      QuorData{.classes = {classOn(2, "08:00", "09:00"), classOn(2, "10:00", "11:00"), classOn(4, "09:00", "10:00")}});
  const auto memo = std::make_shared<DayClassesMemo>();
  // The moments cover before, during, between and after classes, and the list returns to the 12th
  // after the 13th, so a day already in the memo is asked for again once another day has been
  // looked up.
  for (const Date date : {localTime(12, 7, 0), localTime(12, 8, 30), localTime(12, 9, 30), localTime(12, 12, 0),
                          localTime(13, 9, 0), localTime(12, 10, 59)}) {
    const QuorEntry shared = QuorEntry::at(date, data, memo);
    const QuorEntry alone = QuorEntry::at(date, data);
    EXPECT_EQ(shared.nowState(), alone.nowState());
    EXPECT_EQ(shared.nextClass(), alone.nextClass());
  }
  // The memo has to hold the whole day's classes, not those left at some entry's minute: both
  // Wednesday classes are there although later entries had the first behind them, and Friday's is
  // not.
  ASSERT_TRUE(memo->byDay.contains("2025-03-12"));
  EXPECT_EQ(memo->byDay.at("2025-03-12").size(), 2u);
}

TEST(QuorEntryTest, PendingInvitationsStartAfterTheDevicesNow) {
  // `pendingInvitations` takes no entry, so noon has to be set on the clock itself. "started" then
  // misses by one minute, and "late" is listed before "early" so that the result needs sorting.
  ScopedManualClock clock{localTime(12, 12, 0)};
  const QuorData data{.meetups = {
                          {.id = "late", .startsAt = localTime(12, 20, 0), .isMine = false, .myStatus = "pending"},
                          {.id = "started", .startsAt = localTime(12, 11, 59), .isMine = false, .myStatus = "pending"},
                          {.id = "early", .startsAt = localTime(12, 13, 0), .isMine = false, .myStatus = "pending"},
                          {.id = "mine", .startsAt = localTime(12, 13, 0), .isMine = true, .myStatus = "pending"},
                          {.id = "unanswered", .startsAt = localTime(12, 13, 0), .isMine = false},
                      }};
  std::vector<std::string> ids;
  for (const WMeetup& meetup : pendingInvitations(data)) ids.push_back(meetup.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"early", "late"}));
}

Account friendWith(std::string id, std::vector<Slot> schedule) {
  Account account;
  account.id = std::move(id);
  account.name = "Bo Li";
  account.schedule = std::move(schedule);
  return account;
}

Account withSharingPaused(Account account) {
  account.paused = true;
  return account;
}

TEST(QuorEntryTest, AFriendIsBusyOrFreeUntilTheNextChange) {
  // Wednesday: busy 09:00-10:30 and 11:40-12:40.
  const Account busy =
      friendWith("f", {{.day = 2, .start = "09:00", .end = "10:30"}, {.day = 2, .start = "11:40", .end = "12:40"}});
  QuorEntry entry = entryAt(localTime(12, 10, 29), {});
  // In minutes the slots are 540 to 630 and 700 to 760. Minute 629.9 counts as 629 and is still
  // busy; 630 is free until 700; after 760 no change is left, so `until` stays empty.
  const std::pair<double, FriendNow> cases[] = {
      {629.9, {.acc = busy, .free = false, .until = 630}},
      {630, {.acc = busy, .free = true, .until = 700}},
      {800, {.acc = busy, .free = true}},
  };
  for (const auto& [minute, expected] : cases) {
    entry.minute = minute;
    EXPECT_EQ(entry.friendNow(busy), expected) << minute;
  }
  // An empty schedule would otherwise mean free all day; pausing overrides it, and no end is
  // reported.
  const Account paused = withSharingPaused(friendWith("p", {}));
  EXPECT_EQ(entry.friendNow(paused), (FriendNow{.acc = paused, .free = false}));
}

TEST(QuorEntryTest, FreeFriendsComeFirstByTheMinuteTheirStateEnds) {
  MainQueue::shared().runReady();
  TemporaryContainer container;
  FriendDirectory::shared().update({
      friendWith("allDay", {}),
      friendWith("untilNoon", {{.day = 2, .start = "12:00", .end = "13:00"}}),
      friendWith("inClass", {{.day = 2, .start = "09:00", .end = "11:00"}}),
      withSharingPaused(friendWith("paused", {})),
  });
  // The ids are given in an order that differs from the expected one. Free friends sort by 720 for
  // "untilNoon" and 1440 for "allDay"; the others by 660 for "inClass" and 1440 for "paused".
  QuorEntry entry = QuorEntry::at(
      localTime(12, 10, 0),
      std::make_shared<const QuorData>(QuorData{.friendIDs = {"paused", "allDay", "inClass", "untilNoon"}}));
  std::vector<std::string> order;
  for (const FriendNow& state : entry.friendsNow()) order.push_back(state.id());
  EXPECT_EQ(order, (std::vector<std::string>{"untilNoon", "allDay", "inClass", "paused"}));
  EXPECT_EQ(entry.freeFriends().size(), 2u);
  // The directory is shared by the whole process, so friends left in it could reach later tests.
  // Failed EXPECT checks do not leave the test, so this line still runs after them.
  FriendDirectory::shared().update({});
}

TEST(QuorEntryTest, TheChatPreviewNamesWhoWroteLast) {
  MainQueue::shared().runReady();
  TemporaryContainer container;
  const WMeetup meetup{
      .id = "m",
      .organizerID = "ORG",
      .organizerName = "Ana Sousa",
      .invitees = std::vector<WMeetup::Invitee>{{.userID = "inv", .name = "Rui Costa", .status = "accepted"}}};
  // Each call builds its own data with one chat summary under the meetup's id, so the cases do not
  // affect one another.
  const auto preview = [&](std::optional<std::string> sender, std::optional<std::string> owner,
                           std::optional<std::string> body = "See you") {
    QuorData data{.meetups = {meetup}, .ownerID = std::move(owner)};
    data.chat["m"] = WChatSummary{.lastBody = std::move(body), .lastSender = std::move(sender)};
    return QuorEntry::at(localTime(12, 10, 0), std::make_shared<const QuorData>(data)).chatPreview(meetup);
  };
  // Ids are compared without regard to case: "me" is the owner "ME", as "org" and "INV" below
  // match the organizer and an invitee.
  EXPECT_EQ(preview("me", "ME"), "You: See you");
  // A missing sender equals a missing owner and counts as the student; with an owner known, the
  // same missing sender gives the body without a name.
  EXPECT_EQ(preview(std::nullopt, std::nullopt), "You: See you");
  EXPECT_EQ(preview(std::nullopt, "ME"), "See you");
  EXPECT_EQ(preview("org", "ME"), "Ana: See you");
  EXPECT_EQ(preview("INV", "ME"), "Rui: See you");
  // A sender who is neither owner, organizer nor invitee gets the fallback name.
  EXPECT_EQ(preview("stranger", "ME"), "Friend: See you");
  // An empty body gives no preview at all, just as a meetup without a chat summary does.
  EXPECT_EQ(preview("org", "ME", ""), std::nullopt);
  EXPECT_EQ(QuorEntry::at(localTime(12, 10, 0), std::make_shared<const QuorData>()).chatPreview(meetup), std::nullopt);
}

TEST(QuorEntryTest, UpcomingMeetupsAreTheCountedOnesNotYetOver) {
  // A meetup without an end lasts an hour: "over" ended at 09:00, while "running" goes on until
  // 10:30 and is still listed at 10:00. "notAnswered" is someone else's invitation without a
  // reply, so it is not counted.
  const QuorData data{.meetups = {
                          {.id = "later", .startsAt = localTime(12, 18, 0), .isMine = true},
                          {.id = "over", .startsAt = localTime(12, 8, 0), .isMine = true},
                          {.id = "running", .startsAt = localTime(12, 9, 30), .isMine = true},
                          {.id = "notAnswered", .startsAt = localTime(12, 11, 0), .isMine = false},
                      }};
  std::vector<std::string> ids;
  for (const WMeetup& meetup :
       QuorEntry::at(localTime(12, 10, 0), std::make_shared<const QuorData>(data)).upcomingMeetups())
    ids.push_back(meetup.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"running", "later"}));
}

TEST(QuorEntryTest, AnItemWithoutAnEndRemainsUntilTheDayEnds) {
  // A device calendar's event without an end.
  QuorData data;
  // Minute 1200 is 20:00. With no end given, the event must still be there at 23:59, the last
  // minute of the day.
  data.apple.push_back(WExternal{.id = "x", .date = "2025-03-12", .title = "Open night", .start = 1200});
  const QuorEntry late = QuorEntry::at(localTime(12, 23, 59), std::make_shared<const QuorData>(data));
  const std::vector<WItem> remaining = late.remainingItemsToday(defaultContentFlags);
  ASSERT_EQ(remaining.size(), 1u);
  // The missing end is passed on as missing, not filled in with the end of the day.
  EXPECT_FALSE(remaining[0].end);
}

}  // namespace
}  // namespace quorvel
