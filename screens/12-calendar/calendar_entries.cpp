/*
 * Turns a day's classes, events, exams, meetups and device-calendar events into one list of
 * `DayEntry` values, and keeps the filter that decides which are included. `daySources` reads the
 * stores, then `buildDayEntries` converts what it read, or `countDayEntries` counts it without
 * building entries; both must follow the same rules. Times are minutes from midnight of the day
 * shown, with a negative start for an entry without a time. The built list is grouped by source,
 * not ordered by time, so a caller that needs time order uses `sortDayEntries`.
 */
#include "screens/12-calendar/calendar_entries.h"

#include <algorithm>
#include <cstdio>

#include "app/model/app_model.h"
#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/occurrences.h"
#include "model/schedule_store.h"
#include "platform/defaults/defaults.h"
#include "platform/foundation/json.h"
#include "platform/text/comparison.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "stores/meetup_store.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

constexpr std::string_view filterKey = "calendarFilter";
// These names are stored in the defaults, so renaming one makes an already saved filter unreadable
// and brings back the default. The order must match `filterFields`, as the two arrays are read by
// the same index.
constexpr const char* filterMembers[] = {"classes", "events",        "exams",       "meetups",
                                         "apple",   "hideCancelled", "hideNotGoing"};

// Pointers to the members let loading and saving share one loop. A new switch needs an entry here
// and in `filterMembers`, at the same position.
bool CalendarFilter::* const filterFields[] = {
    &CalendarFilter::classes, &CalendarFilter::events,        &CalendarFilter::exams,        &CalendarFilter::meetups,
    &CalendarFilter::apple,   &CalendarFilter::hideCancelled, &CalendarFilter::hideNotGoing,
};

// Leaves out empty parts together with their separator, so a missing room does not leave a stray
// dot. Nothing but empty parts gives an empty string.
std::string joinedNonEmpty(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += " · ";
    joined += part;
  }
  return joined;
}

// The minute of `moment` on `day`: 0 before the day, 1440 after it.
int minuteOfDay(Date moment, Date day) {
  const Calendar calendar = Calendar::current();
  const Date start = calendar.startOfDay(day);
  if (moment < start) return 0;
  // Moments before the day are already handled, so another day here can only be a later one. A
  // meetup from 23:00 to 01:00 thus runs from 1380 to 1440 on its first day and from 0 to 60 on
  // the next.
  if (!calendar.isSameDay(moment, day)) return 1440;
  const DateComponents parts = calendar.components(moment);
  return parts.hour * 60 + parts.minute;
}

// An occurrence passes two tests: the switch for its sort, event or class, and then the one for
// its reason, if it has one. `hideNotGoing` covers every reason except a cancellation, so it also
// hides days off.
bool passesFilter(const Occurrence& occurrence, const CalendarFilter& filter) {
  if (occurrence.eventID ? !filter.events : !filter.classes) return false;
  if (!occurrence.reason) return true;
  if (occurrence.reason->kind == SkipReason::Kind::cancelled) return !filter.hideCancelled;
  return !filter.hideNotGoing;
}

// A class of a day off: one entry stands for every such class of the day.
bool isDayOffClass(const Occurrence& occurrence) {
  return !occurrence.eventID && occurrence.reason && occurrence.reason->kind == SkipReason::Kind::dayOff;
}

// Call it only for an occurrence that passed `isDayOffClass`, as the reason is read unchecked. The
// id is made from the date alone, which is unique because a day gets one such entry.
DayEntry dayOffEntry(const Occurrence& occurrence, Date day) {
  const std::string& label = occurrence.reason->label;
  return DayEntry{.id = "off-" + dayFormatter().format(day),
                  .source = occurrence,
                  .kind = DayEntry::Kind::dayOff,
                  .title = label.empty() ? "No class" : label,
                  .color = Theme::mutedColor(),
                  .off = true,
                  .tag = "No class"};
}

// The middle day of an event over several days has no time of its own and becomes an untimed
// entry. Otherwise the end is at least 15 minutes after the start, so 09:00 to 09:05 becomes
// 540–555 and an end before the start cannot give a negative length.
DayEntry occurrenceEntry(const Occurrence& occurrence) {
  const ClassItem& item = occurrence.item;
  const bool isEvent = occurrence.eventID.has_value();
  const bool middleDay = item.span && item.span->segment == EventSegment::middle;
  const int startMin = middleDay ? -1 : static_cast<int>(minutesSinceMidnight(item.start));
  const int endMin = middleDay ? -1 : std::max(static_cast<int>(minutesSinceMidnight(item.end)), startMin + 15);
  std::optional<std::string> timeText;
  // The first and last day of a longer event show only the end that falls on them, as "18:00 →" or
  // "→ 14:00". The minutes still place the card.
  if (occurrence.segment == EventSegment::first) timeText = item.start + " →";
  if (occurrence.segment == EventSegment::last) timeText = "→ " + item.end;
  // The id's prefix differs for each source, which keeps equal ids from two stores apart; the day
  // view looks up lanes and overlaps by this id.
  return DayEntry{.id = "o-" + occurrence.id(),
                  .source = occurrence,
                  .kind = isEvent ? DayEntry::Kind::event : DayEntry::Kind::lesson,
                  .title = item.subject,
                  .detail = joinedNonEmpty({item.room, isEvent ? std::string_view() : std::string_view(item.type)}),
                  .color = item.displayColor(),
                  .startMin = startMin,
                  .endMin = endMin,
                  .off = occurrence.skipped,
                  .tag = statusText(occurrence),
                  .timeText = timeText};
}

// An exam without a start is untimed even if it has an end. With a start of 10:00 and no end it
// takes an hour, 600–660; an end of 10:05 is stretched to 615.
DayEntry examEntry(const Exam& exam, const DynamicColor& color) {
  const int startMin = exam.start ? static_cast<int>(minutesSinceMidnight(*exam.start)) : -1;
  int endMin = -1;
  if (exam.start && startMin >= 0)
    endMin = std::max(startMin + 15, exam.end ? static_cast<int>(minutesSinceMidnight(*exam.end)) : startMin + 60);
  return DayEntry{.id = "x-" + exam.id,
                  .source = exam,
                  .kind = DayEntry::Kind::exam,
                  .title = exam.subject,
                  .detail = joinedNonEmpty({exam.type.empty() ? std::string_view("Exam") : exam.type, exam.room}),
                  .color = color,
                  .startMin = startMin,
                  .endMin = endMin};
}

// Without an end, a meetup counts as an hour long. Both ends are cut to the day shown: one
// starting at 23:30 gives 1410–1440, not an end early the next morning that would lie before its
// start.
DayEntry meetupEntry(const Meetup& meetup, Date day) {
  const int startMin = minuteOfDay(meetup.startsAt, day);
  const int endMin = std::max(startMin + 15, minuteOfDay(meetup.endsAt.value_or(meetup.startsAt + 3600), day));
  return DayEntry{.id = "m-" + meetup.id,
                  .source = meetup,
                  .kind = DayEntry::Kind::meetup,
                  .title = meetup.place.empty() ? "Meetup" : meetup.place,
                  .detail = "Meetup",
                  .color = Theme::shared().accentColor(),
                  .startMin = startMin,
                  .endMin = endMin};
}

// A negative `sortMinute` means no time, and the end is then -1 as well. A timed event that runs
// past midnight ends at 1440 on this day.
DayEntry externalEntry(const ExternalEvent& event, Date day) {
  const int startMin = event.sortMinute;
  const int endMin = startMin >= 0 ? std::max(startMin + 15, minuteOfDay(event.end, day)) : -1;
  return DayEntry{.id = "a-" + event.id,
                  .source = event,
                  .kind = DayEntry::Kind::apple,
                  .title = event.title,
                  .detail = joinedNonEmpty({event.calendarName, event.location}),
                  .color = event.color,
                  .startMin = startMin,
                  .endMin = endMin};
}

}  // namespace

// Only one status is given, the most pressing first: a reason for not taking place or not going
// outranks a change, and a change outranks the plain event labels. A class both changed and
// cancelled says "Cancelled".
std::optional<std::string> statusText(const Occurrence& occurrence) {
  if (occurrence.reason) {
    switch (occurrence.reason->kind) {
      case SkipReason::Kind::skipped: return "Skipped";
      case SkipReason::Kind::cancelled: return "Cancelled";
      case SkipReason::Kind::optional: return "Not going";
      case SkipReason::Kind::dayOff:
        return occurrence.reason->label.empty() ? "No class" : "No class · " + occurrence.reason->label;
    }
  }
  if (occurrence.modified) return "Changed";
  if (occurrence.eventID && occurrence.item.span) return "Until " + occurrence.item.span->endLabel();
  if (occurrence.eventID) return "Event";
  return std::nullopt;
}

std::string spokenDayText(Date day) {
  static const DateFormat spoken = DateFormat::skeleton("EEEEMMMMd");
  return spoken.format(day);
}

// These texts are the counterpart of `calendarViewKindFromRawValue`, which searches them, so they
// must stay distinct. The last return only serves a value outside the enumeration.
std::string_view rawValue(CalendarViewKind kind) {
  switch (kind) {
    case CalendarViewKind::month: return "month";
    case CalendarViewKind::full: return "full";
    case CalendarViewKind::day: return "day";
    case CalendarViewKind::list: return "list";
    case CalendarViewKind::week: return "week";
    case CalendarViewKind::year: return "year";
  }
  return "month";
}

std::optional<CalendarViewKind> calendarViewKindFromRawValue(std::string_view text) {
  for (CalendarViewKind kind : allCalendarViewKinds)
    if (rawValue(kind) == text) return kind;
  return std::nullopt;
}

// All or nothing: if one member is missing or not a boolean, the whole stored filter is dropped
// for the default, never half applied. This also means that adding a member resets filters saved
// before it.
CalendarFilter CalendarFilter::load() {
  const std::optional<std::string> stored = Defaults::standard().data(filterKey);
  if (!stored) return {};
  // Parsing without exceptions gives a discarded value for broken text, which the object check
  // then turns into the default.
  const nlohmann::json value = nlohmann::json::parse(*stored, nullptr, false);
  if (!value.is_object()) return {};
  CalendarFilter filter;
  for (std::size_t index = 0; index < std::size(filterMembers); ++index) {
    const auto member = value.find(filterMembers[index]);
    if (member == value.end() || !member->is_boolean()) return {};
    filter.*filterFields[index] = member->get<bool>();
  }
  return filter;
}

// Writes every member, including those at their default, because loading rejects an incomplete
// object.
void CalendarFilter::save(const CalendarFilter& filter) {
  nlohmann::json value = nlohmann::json::object();
  for (std::size_t index = 0; index < std::size(filterMembers); ++index)
    value[filterMembers[index]] = filter.*filterFields[index];
  Defaults::standard().setData(filterKey, value.dump());
}

// A prepared text goes first, since it belongs to entries that do have minutes but whose plain
// range would mislead.
std::string DayEntry::timeLabel() const {
  if (timeText) return *timeText;
  if (startMin < 0) return "All day";
  return minuteText(startMin) + "–" + minuteText(endMin);
}

std::string_view kindSymbol(DayEntry::Kind kind) {
  switch (kind) {
    case DayEntry::Kind::lesson: return "book.closed";
    case DayEntry::Kind::event: return "figure.walk";
    case DayEntry::Kind::exam: return "checklist";
    case DayEntry::Kind::meetup: return "person.2";
    case DayEntry::Kind::apple: return "calendar";
    case DayEntry::Kind::dayOff: return "moon.zzz";
  }
  return "calendar";
}

// Entries without a time come first, as -1 is below any minute. Ties go to the earlier end and
// then the title, and the stable sort keeps the given order when all three are equal.
void sortDayEntries(std::vector<DayEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const DayEntry& first, const DayEntry& second) {
    if (first.startMin != second.startMin) return first.startMin < second.startMin;
    if (first.endMin != second.endMin) return first.endMin < second.endMin;
    return text::plainCompare(first.title, second.title) < 0;
  });
}

std::vector<DayEntry> buildDayEntries(Date day, const DaySources& sources, const CalendarFilter& filter,
                                      const std::function<DynamicColor(const std::optional<std::string>&)>& examColor) {
  std::vector<DayEntry> entries;
  bool dayOffMade = false;
  // Collected apart so that the day-off entry comes ahead of the other occurrences wherever its
  // first class stands. Three classes of a day off and one event give two entries, the day off
  // first.
  std::vector<DayEntry> occurrences;
  for (const Occurrence& occurrence : sources.occurrences) {
    if (!passesFilter(occurrence, filter)) continue;
    if (isDayOffClass(occurrence)) {
      if (!dayOffMade) entries.push_back(dayOffEntry(occurrence, day));
      dayOffMade = true;
      continue;
    }
    occurrences.push_back(occurrenceEntry(occurrence));
  }
  entries.insert(entries.end(), occurrences.begin(), occurrences.end());
  if (filter.exams)
    for (const Exam& exam : sources.exams) entries.push_back(examEntry(exam, examColor(exam.classSubject)));
  if (filter.meetups)
    for (const Meetup& meetup : sources.meetups) entries.push_back(meetupEntry(meetup, day));
  if (filter.apple)
    for (const ExternalEvent& event : sources.external) entries.push_back(externalEntry(event, day));
  return entries;
}

// Has to agree with `buildDayEntries` for the same arguments, including the single entry for all
// classes of a day off. A rule changed in one must be changed in the other, or the count differs
// from the list.
std::size_t countDayEntries(const DaySources& sources, const CalendarFilter& filter) {
  std::size_t count = 0;
  bool dayOffCounted = false;
  for (const Occurrence& occurrence : sources.occurrences) {
    if (!passesFilter(occurrence, filter)) continue;
    if (isDayOffClass(occurrence)) {
      if (!dayOffCounted) ++count;
      dayOffCounted = true;
      continue;
    }
    ++count;
  }
  if (filter.exams) count += sources.exams.size();
  if (filter.meetups) count += sources.meetups.size();
  if (filter.apple) count += sources.external.size();
  return count;
}

// Unlike the entry list, this keeps each class of a day off as its own occurrence.
std::vector<Occurrence> calendarOccurrences(const AppModel& model, Date day, const CalendarFilter& filter) {
  std::vector<Occurrence> kept;
  for (Occurrence& occurrence : expandOccurrences(day, model.schedule.classes(), model.schedule.overrides.snapshot()))
    if (passesFilter(occurrence, filter)) kept.push_back(std::move(occurrence));
  return kept;
}

// Takes a fresh snapshot of the overrides on each call. A caller going through many days can take
// one itself and pass it to the other overload.
std::vector<DayEntry> dayEntries(const AppModel& model, Date day, const CalendarFilter& filter) {
  return dayEntries(model, day, filter, model.schedule.overrides.snapshot());
}

DaySources daySources(const AppModel& model, Date day, const CalendarFilter& filter, const PlanSnapshot& plan) {
  DaySources sources;
  // Classes and events come from the same expansion, so either switch needs it. The unwanted sort
  // is still in the result and is removed later by `passesFilter`. Sources that are switched off
  // are not read and stay empty.
  if (filter.classes || filter.events) sources.occurrences = expandOccurrences(day, model.schedule.classes(), plan);
  if (filter.exams) sources.exams = model.exams.examsOn(day);
  if (filter.meetups) sources.meetups = model.meetups.meetupsOnDay(day);
  if (filter.apple) sources.external = model.appleCal->events(day);
  return sources;
}

// The same filter goes to both steps, since the first only skips whole sources and the second
// sorts out single occurrences.
std::size_t dayEntryCount(const AppModel& model, Date day, const CalendarFilter& filter, const PlanSnapshot& plan) {
  return countDayEntries(daySources(model, day, filter, plan), filter);
}

std::vector<DayEntry> dayEntries(const AppModel& model, Date day, const CalendarFilter& filter,
                                 const PlanSnapshot& plan) {
  const DaySources sources = daySources(model, day, filter, plan);
  // The colour lookup holds the model by reference, which is enough because it is called only
  // while the list is being built.
  return buildDayEntries(day, sources, filter,
                         [&model](const std::optional<std::string>& subject) { return model.examColor(subject); });
}

}  // namespace quorvel
