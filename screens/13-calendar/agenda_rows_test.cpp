// The agenda rows as values: ids, the start-minute order, the texts of each kind and
// what an empty day says.
#include "screens/13-calendar/agenda_rows.h"

#include <gtest/gtest.h>

#include "model/day_key.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// Occurrences and meetup times below are set on this day, hence the date at the end of the
// expected occurrence ids.
const Date monday = *dayFormatter().parse("2025-03-10");

Date at(int hour, int minute) { return *Calendar::current().dateBySettingTime(hour, minute, 0, monday); }

// Giving a reason is what makes the occurrence skipped, so the flag and the reason agree in these
// tests.
Occurrence occurrence(std::string id, std::string start, std::optional<SkipReason> reason = std::nullopt) {
  Occurrence made;
  made.item.id = std::move(id);
  made.item.subject = "Algebra";
  made.item.start = std::move(start);
  made.item.end = "23:00";
  made.date = monday;
  made.skipped = reason.has_value();
  made.reason = std::move(reason);
  return made;
}

SkipReason reason(SkipReason::Kind kind) { return SkipReason{.kind = kind}; }

enum class Organizer { other, me };

// Runs from 14:00 to 15:00 at the library and is the user's own unless another organizer is asked
// for.
Meetup meetup(std::vector<std::pair<std::string, MeetStatus>> invitees, Organizer organizer = Organizer::me) {
  Meetup made{
      .id = "M1", .organizerName = "Ines Ortiz", .place = "Library", .startsAt = at(14, 0), .endsAt = at(15, 0)};
  made.isMine = organizer == Organizer::me;
  for (auto& [name, status] : invitees) made.invitees.push_back(MeetInvitee{.name = name, .status = status});
  return made;
}

TEST(AgendaRowsTest, IdsNameTheKindAndTheRecord) {
  // The occurrence's id comes back in lower case with its day appended, while the exam's "X1"
  // below keeps its case.
  EXPECT_EQ(agendaRowID(occurrence("3F2A-B", "09:00")), "o-3f2a-b|2025-03-10");
  EXPECT_EQ(agendaRowID(ExternalEvent{.id = "ev|1|2025-03-10"}), "a-ev|1|2025-03-10");
  EXPECT_EQ(agendaRowID(Exam{.id = "X1"}), "x-X1");
  EXPECT_EQ(agendaRowID(meetup({})), "m-M1");
}

// Three rows start at minute 540, which is 9 × 60, and must stay in the order they were added. The
// untimed exam has minute −1 and moves from last to first.
TEST(AgendaRowsTest, RowsSortByStartMinuteAndKeepTheirOrderOnATie) {
  Exam untimed{.id = "untimed"};
  Exam nine{.id = "nine", .start = "09:00"};
  std::vector<AgendaRow> rows{occurrence("class", "09:00"), nine, ExternalEvent{.id = "apple", .sortMinute = 540},
                              untimed};
  sortAgendaRows(rows);
  std::vector<std::string> ids;
  for (const AgendaRow& row : rows) ids.push_back(agendaRowID(row));
  EXPECT_EQ(ids, (std::vector<std::string>{"x-untimed", "o-class|2025-03-10", "x-nine", "a-apple"}));
}

TEST(AgendaRowsTest, AnEmptyDaySaysWhy) {
  const Term term{.start = "2025-02-01", .end = "2025-06-30"};
  // This day also lies before the term, which shows that the filter's text wins over the dates.
  EXPECT_EQ(agendaEmptyText({.filtered = true, .hasClasses = true}, term, "2025-01-31"),
            "Nothing to show with this filter");
  // With no classes in the timetable, a day outside the term still gets the plain text.
  EXPECT_EQ(agendaEmptyText({}, term, "2025-01-31"), "Nothing planned this day");
  EXPECT_EQ(agendaEmptyText({.hasClasses = true}, term, "2025-01-31"), "Outside your schedule dates");
  // The first and last day of the term count as inside it; the days just beyond them do not.
  EXPECT_EQ(agendaEmptyText({.hasClasses = true}, term, "2025-02-01"), "No classes this day");
  EXPECT_EQ(agendaEmptyText({.hasClasses = true}, term, "2025-06-30"), "No classes this day");
  EXPECT_EQ(agendaEmptyText({.hasClasses = true}, term, "2025-07-01"), "Outside your schedule dates");
  // A term without a start has no lower bound, so even a day years earlier is inside it.
  EXPECT_EQ(agendaEmptyText({.hasClasses = true}, Term{.end = "2025-06-30"}, "2020-01-01"), "No classes this day");
}

TEST(AgendaRowsTest, AClassShowsRoomAndTypeAndAnEventItsRoomAlone) {
  Occurrence lecture = occurrence("c", "09:00");
  lecture.item.room = "B12";
  lecture.item.type = "Lecture";
  EXPECT_EQ(ownRowDetail(lecture), "B12  |  Lecture");
  lecture.item.room.clear();
  EXPECT_EQ(ownRowDetail(lecture), "Lecture");
  lecture.item.type.clear();
  EXPECT_EQ(ownRowDetail(lecture), "");
  Occurrence event = occurrence("event-e", "09:00");
  // The eventID makes this an event, not the look of its id; the type "Trip" set below must then
  // vanish from the detail.
  event.eventID = "E";
  event.item.room = "Hall";
  event.item.type = "Trip";
  EXPECT_EQ(ownRowDetail(event), "Hall");
  EXPECT_EQ(ownRowHint(event), "Edit this event");
  EXPECT_EQ(ownRowHint(lecture), "Skip, cancel or change this day");
  // The reason makes the occurrence skipped, which turns the hint from skipping to restoring.
  EXPECT_EQ(ownRowHint(occurrence("c", "09:00", reason(SkipReason::Kind::cancelled))), "Restore or edit this class");
}

TEST(AgendaRowsTest, AMeetupNamesWhoComes) {
  // Of four invitees one has declined, which leaves three: Daz and Bo are named and Dan is the
  // "+1". A pending answer counts as coming.
  EXPECT_EQ(meetupRowDetail(meetup({{"Daz Eziz", MeetStatus::accepted},
                                    {"Bo", MeetStatus::pending},
                                    {"Cy Dee", MeetStatus::declined},
                                    {"Dan Ruiz", MeetStatus::pending}})),
            "until 15:00 · with Daz, Bo +1");
  EXPECT_EQ(meetupRowDetail(meetup({{"Daz Eziz", MeetStatus::accepted}})), "until 15:00 · with Daz");
  EXPECT_EQ(meetupRowDetail(meetup({{"Cy Dee", MeetStatus::declined}})), "until 15:00");
  // For someone else's meetup the organizer is named, by first name, in place of the invitees.
  EXPECT_EQ(meetupRowDetail(meetup({}, Organizer::other)), "until 15:00 · with Ines");
  Meetup open = meetup({});
  open.startsAt = at(9, 30);
  // Without an end the meetup lasts an hour, and the row detail and the spoken label must agree on
  // 10:30.
  open.endsAt = std::nullopt;
  EXPECT_EQ(meetupRowDetail(open), "until 10:30");
  EXPECT_EQ(meetupAccessibilityLabel(open), "Meetup at Library, 09:30–10:30");
}

TEST(AgendaRowsTest, ExamAndDeviceEventTexts) {
  EXPECT_EQ(examAccessibilityLabel(Exam{.subject = "Law", .type = "Oral", .start = "09:00", .end = "10:00"}),
            "Law, Oral, 09:00–10:00");
  EXPECT_EQ(examAccessibilityLabel(Exam{.subject = "Law", .start = "09:00"}), "Law, exam, 09:00");
  EXPECT_EQ(examAccessibilityLabel(Exam{.subject = "Law"}), "Law, exam, no time");
  // 545 is 9 × 60 + 5, and the hour is padded to two digits.
  EXPECT_EQ(appleRowTime(ExternalEvent{.sortMinute = 545}), "09:05");
  EXPECT_EQ(appleRowTime(ExternalEvent{.sortMinute = -1}), "All day");
}

TEST(AgendaRowsTest, TheSpokenSummaryCountsEachKindOfSkip) {
  EXPECT_EQ(classSummary({}), "No classes");
  EXPECT_EQ(classSummary({occurrence("a", "09:00")}), "1 class");
  // Four occurrences less two active, one cancelled and one optional leave none over, so no
  // "skipped" part appears.
  EXPECT_EQ(classSummary({occurrence("a", "09:00"), occurrence("b", "10:00"),
                          occurrence("c", "11:00", reason(SkipReason::Kind::cancelled)),
                          occurrence("d", "12:00", reason(SkipReason::Kind::optional))}),
            "2 classes, 1 cancelled, 1 not going");
  // Neither reason has a count of its own, so both fall into the remainder, 2 − 0 − 0 − 0 = 2. The
  // active count is spoken even at zero.
  EXPECT_EQ(classSummary({occurrence("a", "09:00", reason(SkipReason::Kind::skipped)),
                          occurrence("b", "10:00", reason(SkipReason::Kind::dayOff))}),
            "0 classes, 2 skipped");
}

}  // namespace
}  // namespace quorvel
