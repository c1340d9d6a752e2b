/*
 * Checks the rows built for Monday 10 March 2025: their order, the effect of the flags, day-off
 * and meetup rows, exam colours, time texts and equality. Most tests fill a `QuorData`, pass it
 * through `itemsOf` and compare the resulting ids in order, so a missing, extra or misplaced row
 * fails the same assertion. The colour test asks the entry directly, and the last one works on
 * bare rows without any data.
 */
#include "widgets/data/w_item.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"
#include "ui/theme/theme.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {
namespace {

// Monday 10 March 2025.
Date onMarch(int day, int hour = 12, int minute = 0) { return *Calendar::current().date(2025, 3, day, hour, minute); }

// Day 0 is Monday, so these classes fall on the date `itemsOf` uses by default.
ClassItem mondayClass(std::string id, std::string start, std::string end, std::string subject = "Maths") {
  return {.id = std::move(id),
          .subject = std::move(subject),
          .day = 0,
          .start = std::move(start),
          .end = std::move(end),
          .type = "Lecture"};
}

// The entry's own moment stays at noon on the 10th; `date` only chooses the day listed. The data
// is taken by value, so a test can change its copy and call again.
std::vector<WItem> itemsOf(QuorData data, WContentFlags flags = {}, Date date = onMarch(10)) {
  const QuorEntry entry = QuorEntry::at(onMarch(10), std::make_shared<const QuorData>(std::move(data)));
  return entry.items(date, flags);
}

std::vector<std::string> idsOf(const std::vector<WItem>& items) {
  std::vector<std::string> ids;
  for (const WItem& item : items) ids.push_back(item.id);
  return ids;
}

// Ties are set up on purpose: an event, an exam and two classes all start at 10:00, and two rows
// have no start.
TEST(WItemTest, RowsOfEveryKindComeSortedAllDayFirstAndClassesAfterOthersAtTheirStart) {
  // "B" is stored before "A" at the same start, which shows that the sort keeps stored order
  // instead of ordering by id or end.
  QuorData data{
      .classes = {mondayClass("B", "10:00", "11:00", "Physics"), mondayClass("A", "10:00", "11:30"),
                  mondayClass("C", "00:00", "01:00")},
      .plan = {.events = {{.id = "Ev1", .date = "2025-03-10", .title = "", .start = "10:00", .end = "10:30"}}}};
  data.exams = {{.id = "x", .subject = "Maths", .type = "Oral", .room = "B2", .date = "2025-03-10", .start = "10:00"},
                {.id = "y", .subject = "History", .date = "2025-03-10", .end = "13:00"},
                {.id = "z", .subject = "Elsewhere", .date = "2025-03-11", .start = "09:00"}};
  // Negative minutes mark the device event as all-day.
  data.apple = {{.id = "a", .date = "2025-03-10", .title = "Holiday", .calendar = "", .start = -1, .end = -1}};
  const std::vector<WItem> items = itemsOf(data);
  // The two rows without a start lead, the exam first because exams are added before device
  // events. Next comes the class at minute 0, then the four rows at 600 with the classes last.
  // Exam "z" is dated the 11th and is missing.
  EXPECT_EQ(idsOf(items), (std::vector<std::string>{"exam-y", "apple-a", "c|2025-03-10", "event-ev1|2025-03-10",
                                                    "exam-x", "b|2025-03-10", "a|2025-03-10"}));
  EXPECT_EQ(items[3].title, "Event");
  EXPECT_EQ(items[3].badgeText(), "Event");
  const WItem& oral = items[4];
  // The oral has no stored end, so 600 + 120 gives 720.
  EXPECT_EQ((std::pair(oral.start, oral.end)), (std::pair(std::optional(600), std::optional(720))));
  EXPECT_EQ(oral.link, "exam/x");
  EXPECT_EQ(oral.badgeText(), "Oral");
  // An exam with only an end is an all-day row that still knows its end.
  EXPECT_EQ(items[0].start, std::nullopt);
  EXPECT_EQ(items[0].end, 780);
  EXPECT_EQ(items[0].timeText(), "All day");
  EXPECT_EQ(items[0].badgeText(), "Exam");
  // The calendar name is empty, so the badge is an empty string, not nullopt.
  EXPECT_EQ(items[1].badgeText(), "");
  EXPECT_EQ(items[6].badgeText(), std::nullopt);
  EXPECT_EQ(items[6].tag, "Lecture");
  EXPECT_EQ(items[6].link, "calendar/2025-03-10");
}

// One set of data holds a moved, a cancelled, a plain, a skipped and an optional class plus a
// skipped event; only the flags differ between cases.
TEST(WItemTest, TheFlagsChooseTheRows) {
  // The override names "MOVED" while the class id is "moved", so the match must not depend on
  // case.
  QuorData data{
      .classes = {mondayClass("moved", "09:00", "10:00"), mondayClass("gone", "11:00", "12:00"),
                  mondayClass("plain", "13:00", "14:00"), mondayClass("skip", "15:00", "16:00"),
                  mondayClass("optional", "17:00", "18:00")},
      .plan = {.overrides = {{.id = "1", .classID = "MOVED", .date = "2025-03-10", .kind = "moved", .start = "09:30"},
                             {.id = "2", .classID = "gone", .date = "2025-03-10", .kind = "cancelled"},
                             {.id = "3", .classID = "skip", .date = "2025-03-10", .kind = "skipped"}},
               .events = {{.id = "e",
                           .date = "2025-03-10",
                           .title = "Party",
                           .start = "20:00",
                           .end = "21:00",
                           .status = "skipped"}}}};
  // Index 4 is the class "optional". It appears in none of the expected lists, not even where
  // skipped rows are shown.
  data.classes[4].skipByDefault = true;
  struct Case {
    const char* name;
    WContentFlags flags;
    std::vector<std::string> ids;
  };
  // Hiding skipped rows also drops the cancelled "gone" while classes are on, but the changes-only
  // case brings it back. Events stay switched on there, and the party is missing because it is
  // skipped.
  const Case cases[] = {
      {"standard",
       {},
       {"moved|2025-03-10", "gone|2025-03-10", "plain|2025-03-10", "skip|2025-03-10", "event-e|2025-03-10"}},
      {"skipped rows dropped", {.showSkipped = false}, {"moved|2025-03-10", "plain|2025-03-10"}},
      {"changes only",
       {.classes = false, .showSkipped = false, .changes = true},
       {"moved|2025-03-10", "gone|2025-03-10"}},
      {"no classes, no changes", {.classes = false, .events = false}, {}},
  };
  for (const Case& each : cases) EXPECT_EQ(idsOf(itemsOf(data, each.flags)), each.ids) << each.name;
  const std::vector<WItem> items = itemsOf(data);
  // Listed in the order of the standard case, since the loop pairs them with the rows by index.
  // The last two share a status but differ in text, because a skipped event reads "Not going".
  const std::pair<WItem::Status, std::optional<std::string>> expected[] = {{WItem::Status::changed, "Moved"},
                                                                           {WItem::Status::cancelled, "Cancelled"},
                                                                           {WItem::Status::normal, std::nullopt},
                                                                           {WItem::Status::skipped, "Skipped"},
                                                                           {WItem::Status::skipped, "Not going"}};
  for (std::size_t index = 0; index < items.size(); ++index)
    EXPECT_EQ((std::pair(items[index].status, items[index].badgeText())), expected[index]) << items[index].id;
  // The override's 09:30 replaces the class's 09:00: 9 * 60 + 30 = 570.
  EXPECT_EQ(items[0].start, 570);
}

// The range runs from the 9th to the 11th, so the 10th lies inside it. Its empty label brings out
// the fallback title first, and a real label replaces that at the end.
TEST(WItemTest, ADayOffGivesOneRowInsteadOfTheClasses) {
  QuorData data{.classes = {mondayClass("A", "09:00", "10:00")},
                .plan = {.ranges = {{.id = "r", .start = "2025-03-09", .end = "2025-03-11", .label = ""}}}};
  const std::vector<WItem> items = itemsOf(data);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].id, "off-2025-03-10");
  EXPECT_EQ(items[0].kind, WItem::Kind::dayOff);
  EXPECT_EQ(items[0].title, "No classes");
  EXPECT_EQ(items[0].color, Theme::mutedColor());
  // The day-off row stands in for classes, so turning classes off removes it too.
  EXPECT_TRUE(itemsOf(data, {.classes = false}).empty());
  data.plan.ranges[0].label = "Carnival";
  EXPECT_EQ(itemsOf(data)[0].title, "Carnival");
}

// Of five meetups two remain. "declined" is the student's own but its only invitee said no,
// "unanswered" is someone else's and was never accepted, and "tuesday" is on another day.
TEST(WItemTest, MeetupRowsListWhoIsGoingWithoutTheStudent) {
  enum class Organizer { other, me };
  const auto meetup = [](std::string id, Date starts, Organizer organizer) {
    return WMeetup{.id = std::move(id),
                   .organizerID = "org",
                   .organizerName = "Olga",
                   .place = "",
                   .startsAt = starts,
                   .isMine = organizer == Organizer::me};
  };
  // Upper case here and "me" in the invitee lists: leaving the student out must ignore case.
  QuorData data{.ownerID = "ME"};
  data.meetups = {
      meetup("late", onMarch(10, 23, 30), Organizer::me), meetup("ten", onMarch(10, 10, 0), Organizer::other),
      meetup("declined", onMarch(10, 11, 0), Organizer::me), meetup("unanswered", onMarch(10, 12, 0), Organizer::other),
      meetup("tuesday", onMarch(11, 10, 0), Organizer::me)};
  // In the student's own meetup Bea is listed though still pending, while Cai, who declined, is
  // not.
  data.meetups[0].invitees =
      std::vector<WMeetup::Invitee>{{"me", "Me", "accepted"}, {"b", "Bea", "pending"}, {"c", "Cai", "declined"}};
  data.meetups[1].myStatus = "accepted";
  data.meetups[1].note = "Bring cards";
  // In someone else's meetup the pending Bea is left out; Olga comes from the organiser fields,
  // ahead of Dan.
  data.meetups[1].invitees =
      std::vector<WMeetup::Invitee>{{"b", "Bea", "pending"}, {"d", "Dan", "accepted"}, {"me", "Me", "accepted"}};
  data.meetups[2].invitees = std::vector<WMeetup::Invitee>{{"c", "Cai", "declined"}};
  const std::vector<WItem> items = itemsOf(data);
  ASSERT_EQ(idsOf(items), (std::vector<std::string>{"meet-ten", "meet-late"}));
  EXPECT_EQ(items[0].title, "Meetup");
  // No end is stored, so the default hour applies: 600 + 60 = 660.
  EXPECT_EQ(items[0].end, 660);
  EXPECT_EQ(items[0].note, "Bring cards");
  EXPECT_EQ(items[0].people, (std::vector<WItem::Person>{{"org", "Olga"}, {"d", "Dan"}}));
  EXPECT_EQ(items[0].link, "meetup/ten");
  // The default hour would end at 00:30 on the 11th, so the row stops at 1440, shown as 24:00.
  EXPECT_EQ(items[1].end, 1440);
  EXPECT_EQ(items[1].people, (std::vector<WItem::Person>{{"b", "Bea"}}));
  EXPECT_EQ(items[1].timeText(), "23:30\u201324:00");
  // Olga, Dan and the student: `goingPeople` itself keeps the student, and only the row leaves
  // them out.
  EXPECT_EQ(data.meetups[1].goingPeople().size(), 3u);
}

// Case, accents, extra spaces and "II" against "2" must not keep an exam from finding its class. A
// subject with no class gets the accent colour, and an exam without a subject the faded muted one.
TEST(WItemTest, ExamColoursFollowTheClassOfTheSameWords) {
  QuorData data{.classes = {mondayClass("A", "09:00", "10:00", "Análise Matemática II")}};
  data.classes[0].customHex = "#123456";
  const QuorEntry entry = QuorEntry::at(onMarch(10), std::make_shared<const QuorData>(data));
  EXPECT_EQ(entry.examColor({.classSubject = "analise  matematica 2"}), DynamicColor(Color::hex(0x123456)));
  EXPECT_EQ(entry.examColor({.classSubject = "Chemistry"}), data.accent);
  EXPECT_EQ(entry.examColor({}), Theme::mutedColor().opacity(0.4));
}

// The texts cover an end equal to the start, a missing end, the padding of small values (5 gives
// "00:05") and an end without a start.
TEST(WItemTest, TimeTextsAndEquality) {
  const std::pair<WItem, const char*> cases[] = {
      {{.start = 540, .end = 600}, "09:00\u201310:00"},
      {{.start = 540, .end = 540}, "09:00"},
      {{.start = 540}, "09:00"},
      {{.start = 5, .end = 65}, "00:05\u201301:05"},
      {{.end = 600}, "All day"},
  };
  for (const auto& [item, text] : cases) EXPECT_EQ(item.timeText(), text);
  const WItem first{.id = "a", .title = "Maths", .place = "B1", .start = 540};
  WItem second = first;
  // The place takes no part in equality, so the rows stay equal, and equal rows must also hash
  // alike.
  second.place = "C3";
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::hash<WItem>{}(first), std::hash<WItem>{}(second));
  second.status = WItem::Status::cancelled;
  EXPECT_NE(first, second);
  // Starts again from the first row, so that the start alone makes the difference below.
  second = first;
  second.start = std::nullopt;
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace quorvel
