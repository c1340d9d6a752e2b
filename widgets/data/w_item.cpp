/*
 * Builds one day's list of rows from an entry's data. `QuorEntry::items` expands the timetable
 * into occurrences, turns each into an event or class row, then appends the day-off, exam, meetup
 * and device-calendar rows the flags ask for, and sorts them at the end. The helpers that can
 * refuse a row return nullopt; the others expect `items` to have checked flag and date already.
 * Times are whole minutes since midnight throughout, and a row without a start counts as all-day
 * both in sorting and in its text.
 */
#include "widgets/data/w_item.h"

#include <algorithm>
#include <cstdio>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/exam_matcher.h"
#include "model/hex_color.h"
#include "model/occurrences.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "ui/theme/theme.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

namespace {

// Pads both parts to two digits: 570 gives "09:30". 1440 gives "24:00", which a meetup running
// past midnight relies on.
std::string itemClockText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

int itemMinutes(const std::string& text) { return static_cast<int>(minutesSinceMidnight(text)); }

// A skip or cancellation outranks a modification, so a moved class that was then cancelled reads
// as cancelled. Other reasons fall through to the `modified` check.
WItem::Status statusOf(const Occurrence& occurrence) {
  if (occurrence.reason) {
    if (occurrence.reason->kind == SkipReason::Kind::skipped) return WItem::Status::skipped;
    if (occurrence.reason->kind == SkipReason::Kind::cancelled) return WItem::Status::cancelled;
  }
  return occurrence.modified ? WItem::Status::changed : WItem::Status::normal;
}

// Returns nullopt when events are off, or when the occurrence is skipped and skipped rows are
// hidden.
std::optional<WItem> eventRow(const Occurrence& occurrence, const WContentFlags& flags, const std::string& dayKey,
                              Date date) {
  if (!flags.events || (!flags.showSkipped && occurrence.skipped)) return std::nullopt;
  const ClassItem& item = occurrence.item;
  // The id takes the occurrence's own day, while the row's date and link take the day the list is
  // built for.
  WItem row{.id = text::lowercased(item.id) + "|" + dayKeyOf(Calendar::current().components(occurrence.date)),
            .kind = WItem::Kind::event,
            .date = date,
            .title = item.subject.empty() ? "Event" : item.subject,
            .place = item.room,
            .color = item.displayColor(),
            .status = statusOf(occurrence),
            .tag = item.span ? "Until " + item.span->endLabel() : "",
            .note = item.notes,
            .link = "calendar/" + dayKey};
  // The middle day of a long event has no times of its own, so start and end stay unset and the
  // row becomes all-day.
  if (!(item.span && item.span->segment == EventSegment::middle)) {
    row.start = itemMinutes(item.start);
    row.end = itemMinutes(item.end);
  }
  return row;
}

// Returns nullopt unless the class passes two tests, one on its kind and one on its being skipped.
// With only `changes` on and `showSkipped` off, a moved class and a cancelled one stay, while a
// plain or skipped one goes. With `classes` on and `showSkipped` off, the cancelled one goes as
// well.
std::optional<WItem> classRow(const Occurrence& occurrence, const WContentFlags& flags, const std::string& dayKey,
                              Date date) {
  const WItem::Status status = statusOf(occurrence);
  const bool wantedKind = status == WItem::Status::cancelled
                              ? flags.classes || flags.changes
                              : flags.classes || (flags.changes && status == WItem::Status::changed);
  // Cancellations stay visible as changes even when skipped rows are not shown.
  const bool passesSkip =
      flags.showSkipped || !occurrence.skipped || (status == WItem::Status::cancelled && !flags.classes);
  if (!wantedKind || !passesSkip) return std::nullopt;
  const ClassItem& item = occurrence.item;
  return WItem{.id = text::lowercased(item.id) + "|" + dayKeyOf(Calendar::current().components(occurrence.date)),
               .kind = WItem::Kind::cls,
               .date = date,
               .title = item.subject,
               .place = item.room,
               .start = itemMinutes(item.start),
               .end = itemMinutes(item.end),
               .color = item.displayColor(),
               .status = status,
               .tag = item.type,
               .note = item.notes,
               .link = "calendar/" + dayKey};
}

// Does not look at the exam's date; the caller has matched it to the day.
WItem examRow(const QuorEntry& entry, const Exam& exam, Date date) {
  WItem row{.id = "exam-" + exam.id,
            .kind = WItem::Kind::exam,
            .date = date,
            .title = exam.subject,
            .place = exam.room,
            .color = entry.examColor(exam),
            .tag = exam.type,
            .note = exam.notes,
            .link = "exam/" + exam.id};
  // With no stored end an exam is given two hours: a start of 600 ends at 720. An end without a
  // start is kept, but the row still counts as all-day.
  if (exam.start) {
    row.start = itemMinutes(*exam.start);
    row.end = exam.end ? itemMinutes(*exam.end) : *row.start + 120;
  } else if (exam.end) {
    row.end = itemMinutes(*exam.end);
  }
  return row;
}

// Expects a meetup that takes place for the user and starts on `date`.
WItem meetupRow(const QuorData& data, const WMeetup& meetup, Date date) {
  const Calendar calendar = Calendar::current();
  const DateComponents starts = calendar.components(meetup.startsAt);
  const Date ends = meetup.end();
  const DateComponents endParts = calendar.components(ends);
  std::vector<WMeetup::Invitee> people;
  // For the user's own meetup, people who have not answered are listed along with those who
  // accepted; for someone else's, only the organiser and those who accepted.
  if (meetup.isMine) {
    if (meetup.invitees)
      std::copy_if(meetup.invitees->begin(), meetup.invitees->end(), std::back_inserter(people),
                   [](const WMeetup::Invitee& invitee) { return invitee.status != "declined"; });
  } else {
    people = meetup.goingPeople();
  }
  // An end on another day is cut to 1440, so 23:30 to 00:30 becomes 1410 to 1440. Taking the end's
  // clock time of 30 instead would put it before the start.
  WItem row{.id = "meet-" + meetup.id,
            .kind = WItem::Kind::meetup,
            .date = date,
            .title = meetup.place.empty() ? "Meetup" : meetup.place,
            .start = starts.hour * 60 + starts.minute,
            .end = calendar.isSameDay(ends, date) ? endParts.hour * 60 + endParts.minute : 1440,
            .color = data.accent,
            .tag = "Meetup",
            .note = meetup.note.value_or(""),
            .link = "meetup/" + meetup.id};
  // Ids are compared in lower case, so the owner is left out however the id is capitalised.
  // Without an owner id nobody is left out.
  const std::optional<std::string> owner = data.ownerID ? std::optional(text::lowercased(*data.ownerID)) : std::nullopt;
  for (const WMeetup::Invitee& person : people)
    if (!owner || text::lowercased(person.userID) != *owner)
      row.people.push_back({.id = person.userID, .name = person.name});
  return row;
}

// A negative start marks an all-day event, and its end is then ignored. The muted colour stays
// when the stored hex text gives no colour.
WItem appleRow(const WExternal& event, const std::string& dayKey, Date date) {
  WItem row{.id = "apple-" + event.id,
            .kind = WItem::Kind::apple,
            .date = date,
            .title = event.title,
            .place = event.location,
            .color = Theme::mutedColor(),
            .tag = event.calendar,
            .link = "calendar/" + dayKey};
  if (const std::optional<Color> color = colorFromHex(event.colorHex)) row.color = *color;
  if (event.start >= 0) {
    row.start = static_cast<int>(event.start);
    // A device event without an end lasts the day rather than being over at once.
    if (event.end >= 0) row.end = static_cast<int>(event.end);
  }
  return row;
}

}  // namespace

// An end equal to or before the start is not shown: 540 and 540 give "09:00".
std::string WItem::timeText() const {
  if (!start) return "All day";
  if (end && *start < *end) return itemClockText(*start) + "\u2013" + itemClockText(*end);
  return itemClockText(*start);
}

// The status is asked first, so a moved event reads "Moved" rather than "Event". A device event
// returns its calendar's name even when that is empty, which differs from having no badge.
std::optional<std::string> WItem::badgeText() const {
  switch (status) {
    case Status::skipped: return kind == Kind::cls ? "Skipped" : "Not going";
    case Status::cancelled: return "Cancelled";
    case Status::changed: return "Moved";
    case Status::normal: break;
  }
  switch (kind) {
    case Kind::cls: return std::nullopt;
    case Kind::event: return "Event";
    case Kind::exam: return tag.empty() ? "Exam" : tag;
    case Kind::meetup: return "Meetup";
    case Kind::apple: return tag;
    case Kind::dayOff: return "No classes";
  }
  return std::nullopt;
}

// Compares word lists instead of raw text, so spelling differences that the tokens even out still
// match. The first class in stored order wins; a subject that matches no class gets the accent
// colour, and an exam with no class subject a faint muted one.
DynamicColor QuorEntry::examColor(const Exam& exam) const {
  if (!exam.classSubject) return Theme::mutedColor().opacity(0.4);
  const std::vector<std::string> words = ExamMatcher::tokens(*exam.classSubject);
  for (const ClassItem& item : data->classes)
    if (ExamMatcher::tokens(item.subject) == words) return item.displayColor();
  return data->accent;
}

std::vector<WItem> QuorEntry::items(Date date, const WContentFlags& flags) const {
  const Calendar calendar = Calendar::current();
  const std::string dayKey = dayKeyOf(calendar.components(date));
  std::vector<WItem> rows;
  std::optional<std::string> dayOffLabel;
  for (const Occurrence& occurrence : expandOccurrences(date, data->classes, data->plan)) {
    std::optional<WItem> row;
    // Events are handled before the skip reasons, so an event on a day off still gets its row.
    // Optional classes are left out whatever `showSkipped` says.
    if (occurrence.eventID) {
      row = eventRow(occurrence, flags, dayKey, date);
    } else if (occurrence.reason && occurrence.reason->kind == SkipReason::Kind::optional) {
      continue;
    } else if (occurrence.reason && occurrence.reason->kind == SkipReason::Kind::dayOff) {
      dayOffLabel = occurrence.reason->label;
      continue;
    } else {
      row = classRow(occurrence, flags, dayKey, date);
    }
    if (row) rows.push_back(std::move(*row));
  }
  // However many classes the day off removes, it adds a single row, and only where classes are
  // wanted.
  if (dayOffLabel && flags.classes)
    rows.push_back({.id = "off-" + dayKey,
                    .kind = WItem::Kind::dayOff,
                    .date = date,
                    .title = dayOffLabel->empty() ? "No classes" : *dayOffLabel,
                    .color = Theme::mutedColor(),
                    .link = "calendar/" + dayKey});
  if (flags.exams)
    for (const Exam& exam : data->exams)
      if (exam.date == dayKey) rows.push_back(examRow(*this, exam, date));
  if (flags.meetups)
    for (const WMeetup& meetup : data->meetups)
      if (meetup.takesPlaceForUser() && calendar.isSameDay(meetup.startsAt, date))
        rows.push_back(meetupRow(*data, meetup, date));
  if (flags.apple)
    for (const WExternal& event : data->apple)
      if (event.date == dayKey) rows.push_back(appleRow(event, dayKey, date));
  // All-day rows sort under -1, ahead of a class at 00:00, whose key is 0. At equal starts false
  // sorts before true, so classes come last. The sort must be stable, because rows with equal keys
  // keep the order in which they were added above.
  std::stable_sort(rows.begin(), rows.end(), [](const WItem& first, const WItem& second) {
    const auto key = [](const WItem& item) {
      return std::pair(item.start.value_or(-1), item.kind == WItem::Kind::cls);
    };
    return key(first) < key(second);
  });
  return rows;
}

// A moved row counts as live. Exam, meetup, device and day-off rows keep the normal status and so
// are live too.
bool isLive(const WItem& item) {
  return item.status != WItem::Status::skipped && item.status != WItem::Status::cancelled;
}

}  // namespace quorvel
