/*
 * Lays the fields read off a picture over a copy of the base event and words the note that goes
 * with it. The days are settled before the times, because a missing or earlier end time means
 * something else in an event of several days.
 */
#include "backend/event_scan_fill.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "platform/text/graphemes.h"

namespace quorvel {

namespace {

constexpr std::int64_t lastMinuteOfDay = 23 * 60 + 59;
constexpr std::size_t longestNotes = 500;

bool isDayKey(const std::optional<std::string>& text) { return text && dayFormatter().parse(*text).has_value(); }

// 605 minutes give "10:05".
std::string clockOf(std::int64_t minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text;
}

void fillTimes(CalendarEvent& event, const ScanEventRow& row, bool multiDay) {
  if (!row.start) {
    if (multiDay) {
      event.start = "00:00";
      event.end = row.end.value_or("23:59");
    }
    // Without a start, a one-day event keeps the base's times, even if the row has an end.
    return;
  }
  event.start = *row.start;
  const std::int64_t start = minutesSinceMidnight(*row.start);
  // An end equal to the start counts as no end.
  if (!row.end || minutesSinceMidnight(*row.end) == start) {
    // A start at 23:30 is minute 1410; an hour more would be 1470, so the end is held at 1439,
    // "23:59".
    event.end = multiDay ? event.start : clockOf(std::min(start + 60, lastMinuteOfDay));
    return;
  }
  event.end = *row.end;
  // From 22:00 to 02:00 is 1320 to 120, so the end falls on the next day. With several days the
  // end day is already known.
  if (minutesSinceMidnight(*row.end) < start && !multiDay) {
    // Past midnight: a one-day event ends on the next day.
    const std::optional<Date> nextDay = dateByAddingDays(event.date, 1);
    event.endDate = nextDay ? std::optional(dayFormatter().format(*nextDay)) : std::nullopt;
  }
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

}  // namespace

FilledEvent applyScannedEvent(const ScanEventRow& row, const CalendarEvent& base) {
  CalendarEvent event = base;
  if (!row.title.empty()) event.title = row.title;
  if (!row.location.empty()) event.room = row.location;
  if (isDayKey(row.date)) event.date = *row.date;
  // Day keys such as "2025-04-02" sort as text in date order. The comparison uses the day just
  // filled in.
  if (isDayKey(row.endDate) && *row.endDate > event.date) event.endDate = row.endDate;
  // Read from the event, so an end day of the base counts too, and before fillTimes, which may set
  // one itself.
  const bool multiDay = event.endDate.has_value();
  fillTimes(event, row, multiDay);

  std::vector<std::string> noteParts;
  for (const std::string* part : {&row.description, &row.url})
    if (!part->empty()) noteParts.push_back(*part);
  // Without a description or URL the base's notes stay. The limit counts graphemes, not bytes.
  if (const std::string notes = joined(noteParts, "\n"); !notes.empty())
    event.notes = text::graphemePrefix(notes, longestNotes);

  std::vector<std::string> missing;
  if (!row.date) missing.push_back("the day");
  if (!row.start && !multiDay) missing.push_back("the time");
  std::string note;
  // Missing facts outrank the row's own doubts.
  if (!missing.empty()) note = "We could not find " + joined(missing, " and ") + ". Set it before saving.";
  else if (!row.uncertain) note = "Filled in from your picture. Check it before saving.";
  else if (row.uncertainReason.empty()) note = "Check the details before saving.";
  else note = "Check this before saving: " + row.uncertainReason;
  return FilledEvent{std::move(event), std::move(note)};
}

}  // namespace quorvel
