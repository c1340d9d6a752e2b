/*
 * Derives from each agenda row its id, its sort minute and the texts shown or spoken for it. The
 * id and the minute visit the variant with one lambda per type, so a new row type does not compile
 * until both handle it. Sorting rests on the minute alone, and the row texts are built separately
 * from the single records. The functions keep no state of their own, though meetup minutes depend
 * on the current calendar.
 */
#include "screens/13-calendar/agenda_rows.h"

#include <algorithm>

#include "model/clock_time.h"
#include "model/name_words.h"
#include "platform/foundation/overloaded.h"
#include "platform/time/calendar.h"
#include "screens/12-calendar/calendar_entries.h"
#include "stores/meetup_texts.h"

namespace quorvel {
namespace {

// A meetup without an end is taken to last 3600 seconds, so one starting at 09:30 ends at 10:30.
Date meetupEnd(const Meetup& meetup) { return meetup.endsAt.value_or(meetup.startsAt + 3600); }

// Both suffixes carry their own leading space. Zero takes the plural, as in "0 classes".
std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

}  // namespace

// The prefix keeps rows of different kinds apart even when their records share an id.
std::string agendaRowID(const AgendaRow& row) {
  return std::visit(Overloaded{
                        [](const Occurrence& occurrence) { return "o-" + occurrence.id(); },
                        [](const ExternalEvent& event) { return "a-" + event.id; },
                        [](const Exam& exam) { return "x-" + exam.id; },
                        [](const Meetup& meetup) { return "m-" + meetup.id; },
                    },
                    row);
}

// Only the time of day counts, not the date. The −1 of an untimed row sorts before midnight, which
// is 0.
int agendaRowMinute(const AgendaRow& row) {
  return std::visit(
      Overloaded{
          [](const Occurrence& occurrence) { return static_cast<int>(minutesSinceMidnight(occurrence.item.start)); },
          [](const ExternalEvent& event) { return event.sortMinute; },
          [](const Exam& exam) { return exam.start ? static_cast<int>(minutesSinceMidnight(*exam.start)) : -1; },
          [](const Meetup& meetup) {
            const DateComponents parts = Calendar::current().components(meetup.startsAt);
            return parts.hour * 60 + parts.minute;
          },
      },
      row);
}

void sortAgendaRows(std::vector<AgendaRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const AgendaRow& a, const AgendaRow& b) { return agendaRowMinute(a) < agendaRowMinute(b); });
}

// The order of the checks decides the answer: a filter outranks the rest, and a timetable without
// classes is reported before the term's dates are looked at.
std::string agendaEmptyText(AgendaEmptiness why, const Term& term, const std::string& dayKey) {
  if (why.filtered) return "Nothing to show with this filter";
  if (!why.hasClasses) return "Nothing planned this day";
  // Comparing text works because zero-padded year-month-day keys sort by date. Both bounds belong
  // to the term, and a missing bound leaves that side open.
  if ((term.start && dayKey < *term.start) || (term.end && dayKey > *term.end)) return "Outside your schedule dates";
  return "No classes this day";
}

std::string ownRowDetail(const Occurrence& occurrence) {
  std::string detail;
  // An event's type is dropped by putting a null pointer in its place. The separator is added only
  // after earlier text, so a type without a room has no bar before it.
  for (const std::string* part : {&occurrence.item.room, occurrence.eventID ? nullptr : &occurrence.item.type}) {
    if (!part || part->empty()) continue;
    if (!detail.empty()) detail += "  |  ";
    detail += *part;
  }
  return detail;
}

std::string meetupRowDetail(const Meetup& meetup) {
  std::string detail = "until " + meetupTimeFormatter().format(meetupEnd(meetup));
  std::vector<std::string> names;
  if (meetup.isMine) {
    // Declined invitees are left out before counting, so they appear neither by name nor in the
    // "+N". A name that yields no first word is used whole.
    for (const MeetInvitee& invitee : meetup.invitees)
      if (invitee.status != MeetStatus::declined) names.push_back(firstWord(invitee.name).value_or(invitee.name));
  } else {
    names.push_back(meetup.organizerFirstName());
  }
  if (names.empty()) return detail;
  detail += " · with " + names[0];
  if (names.size() > 1) detail += ", " + names[1];
  // Two names are written out and the rest counted: three names give " +1".
  if (names.size() > 2) detail += " +" + std::to_string(names.size() - 2);
  return detail;
}

std::string appleRowTime(const ExternalEvent& event) {
  return event.sortMinute < 0 ? "All day" : minuteText(event.sortMinute);
}

std::string examAccessibilityLabel(const Exam& exam) {
  std::string label = exam.subject + ", " + (exam.type.empty() ? "exam" : exam.type) + ", ";
  // Without a start the end is ignored, even if one is set.
  if (!exam.start) return label + "no time";
  return label + *exam.start + (exam.end ? "–" + *exam.end : "");
}

std::string meetupAccessibilityLabel(const Meetup& meetup) {
  return "Meetup at " + meetup.place + ", " + meetupTimeRangeText(meetup.startsAt, meetupEnd(meetup));
}

std::string ownRowHint(const Occurrence& occurrence) {
  // Tested first, so an event keeps this hint even when it is skipped.
  if (occurrence.eventID) return "Edit this event";
  return occurrence.skipped ? "Restore or edit this class" : "Skip, cancel or change this day";
}

std::string classSummary(const std::vector<Occurrence>& occurrences) {
  if (occurrences.empty()) return "No classes";
  std::size_t active = 0;
  std::size_t cancelled = 0;
  std::size_t notGoing = 0;
  for (const Occurrence& occurrence : occurrences) {
    if (!occurrence.skipped) ++active;
    if (occurrence.reason && occurrence.reason->kind == SkipReason::Kind::cancelled) ++cancelled;
    if (occurrence.reason && occurrence.reason->kind == SkipReason::Kind::optional) ++notGoing;
  }
  // What remains after the three counts, such as days off and plain skips. This relies on an
  // occurrence with a cancelled or optional reason also being skipped: if it counted as active
  // too, it would be subtracted twice, and the unsigned result could wrap.
  const std::size_t skippedOther = occurrences.size() - active - cancelled - notGoing;
  std::string summary = plural(active, " class", " classes");
  if (skippedOther >= 1) summary += ", " + std::to_string(skippedOther) + " skipped";
  if (cancelled != 0) summary += ", " + std::to_string(cancelled) + " cancelled";
  if (notGoing != 0) summary += ", " + std::to_string(notGoing) + " not going";
  return summary;
}

}  // namespace quorvel
