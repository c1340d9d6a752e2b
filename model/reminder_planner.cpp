/*
 * Turns classes, events, meetups and exams into reminders with an identifier, a fire time and a
 * text. Leads come from the item or else from the defaults, are cleaned, and are subtracted from
 * the start to give fire times; exams without a usable start get fixed clock times instead. Since
 * cleaning removes repeats, the lead at the end of an identifier keeps the reminders of one item
 * apart. Fire times already past stay in the results.
 */
#include "model/reminder_planner.h"

#include <limits>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/occurrences.h"
#include "model/reminder_leads.h"
#include "model/reminder_texts.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"

namespace quorvel {

namespace {

constexpr std::string_view identifierPrefix = "quorvel.reminder.";
// Reaches beyond the horizon because of long leads. The longest is a minute under seven days, so,
// clock changes aside, whatever fires before day 21 starts before day 28.
constexpr int plannedDays = 28;
constexpr int horizonDays = 21;
// Leads from half a day on name the day instead of "Starts at".
constexpr int dayLabelLead = 720;
constexpr std::string_view separator = " \u00B7 ";

// The clock time of a minute count set on the day, by the calendar's gap and repeat rules.
std::optional<Date> atClock(std::int64_t minutes, Date day, const Calendar& calendar) {
  const std::int64_t hour = minutes / 60;
  const std::int64_t minute = minutes % 60;
  // Checked before the cast, as an hour beyond the range of int would not survive it. In the
  // normal case 525 minutes split into hour 8 and minute 45.
  if (hour < 0 || hour > std::numeric_limits<int>::max()) return std::nullopt;
  return calendar.dateBySettingTime(static_cast<int>(hour), static_cast<int>(minute), 0, day);
}

// A lead is elapsed time in seconds, not clock time: across a clock change, a lead of 1440 minutes
// fires at a different hour than the start.
Date leadBefore(Date start, std::int64_t lead) { return start - static_cast<double>(lead) * 60; }

bool wantsReminders(const Occurrence& occurrence, const ReminderPlanSettings& settings) {
  if (occurrence.skipped || occurrence.item.subject.empty()) return false;
  // An event over several days is announced by its first day alone; its later segments would
  // repeat the reminder.
  if (occurrence.segment == EventSegment::middle || occurrence.segment == EventSegment::last) return false;
  return occurrence.eventID ? settings.eventsOn : settings.classesOn;
}

// "Tomorrow" -> "tomorrow"; the rest of the label keeps its letters.
std::string withLowercasedFirstCharacter(const std::string& label) {
  // Takes a whole grapheme so that a multi-byte character is not split. The rest is cut at the
  // length before lower-casing, as the lowered form may be longer or shorter.
  const std::string first = text::graphemePrefix(label, 1);
  return text::lowercased(first) + label.substr(first.size());
}

std::string withRoom(std::string body, const std::string& room) {
  if (!room.empty()) body += std::string(separator) + room;
  return body;
}

void planOccurrence(const Occurrence& occurrence, Date day, Date horizon, const ReminderPlanSettings& settings,
                    const Calendar& calendar, std::vector<PlannedReminder>& planned) {
  const ClassItem& item = occurrence.item;
  const std::optional<Date> start = atClock(minutesSinceMidnight(item.start), day, calendar);
  if (!start) return;
  const bool isEvent = occurrence.eventID.has_value();
  // An item's own empty list counts as present and gives no reminders; the defaults apply only
  // when the item has no list.
  const std::vector<std::int64_t> leads =
      normalizedLeads(item.reminderLeads.value_or(isEvent ? settings.defaults.events : settings.defaults.classes));
  const std::string identifier =
      std::string(identifierPrefix) + (isEvent ? "event." : "class.") + occurrence.id() + ".";
  for (const std::int64_t lead : leads) {
    const Date fire = leadBefore(*start, lead);
    // Each lead is tested by its fire time, not its start. For a class on day 22, a lead of 2880
    // fires on day 20 and is kept, while 60 fires on day 22 and is dropped.
    if (!(fire < horizon)) continue;
    // The day label is worked out against the fire time, not the time of planning, because the
    // text is read when the reminder appears. 719 still gives "Starts at"; 720 names the day.
    const std::string when = lead < dayLabelLead ? "Starts at " + item.start
                                                 : reminderDayLabel(*start, fire, calendar) + " at " + item.start;
    planned.push_back({identifier + std::to_string(lead), PlannedReminder::Kind::classStart, fire, item.subject,
                       withRoom(when, item.room), std::nullopt});
  }
}

std::string examTitle(const Exam& exam) {
  return (exam.type.empty() ? std::string("Exam") : exam.type) + std::string(separator) + exam.subject;
}

}  // namespace

std::vector<PlannedReminder> planClassReminders(const std::vector<ClassItem>& classes, const PlanSnapshot& plan,
                                                const ReminderPlanSettings& settings, Date now,
                                                const Calendar& calendar) {
  // Counting from midnight keeps the horizon the same for each planning run of one day.
  const Date today = calendar.startOfDay(now);
  const Date horizon = calendar.addingDays(horizonDays, today);
  std::vector<PlannedReminder> planned;
  for (int offset = 0; offset < plannedDays; ++offset) {
    // Steps by calendar days, not by 86400 seconds, so a day of 23 or 25 hours does not shift the
    // dates after it.
    const Date day = calendar.addingDays(offset, today);
    for (const Occurrence& occurrence : expandOccurrences(day, classes, plan))
      if (wantsReminders(occurrence, settings)) planOccurrence(occurrence, day, horizon, settings, calendar, planned);
  }
  return planned;
}

std::vector<PlannedReminder> planMeetupReminders(const std::vector<PlannerMeetup>& meetups,
                                                 const std::vector<std::int64_t>& defaultLeads,
                                                 const Calendar& calendar) {
  std::vector<PlannedReminder> planned;
  for (const PlannerMeetup& meetup : meetups) {
    const std::string range =
        reminderClockText(meetup.start, calendar) + "\u2013" + reminderClockText(meetup.end, calendar);
    const std::string title = meetup.place.empty() ? "Meetup" : meetup.place;
    // Another person's meetup names its organiser if the first name is known; otherwise the text
    // ends with the time range.
    const std::string with =
        !meetup.isMine && !meetup.organizerFirstName.empty() ? " \u00B7 with " + meetup.organizerFirstName : "";
    for (const std::int64_t lead : normalizedLeads(meetup.leads.value_or(defaultLeads))) {
      const Date fire = leadBefore(meetup.start, lead);
      // The day label stands inside the sentence here, so "Tomorrow" turns into "Meetup tomorrow
      // at" and the range.
      const std::string when = lead < dayLabelLead
                                   ? "Meetup at " + range
                                   : "Meetup " +
                                         withLowercasedFirstCharacter(reminderDayLabel(meetup.start, fire, calendar)) +
                                         " at " + range;
      planned.push_back({std::string(identifierPrefix) + "meetup." + meetup.id + "." + std::to_string(lead),
                         PlannedReminder::Kind::meetup, fire, title, when + with, meetup.id});
    }
  }
  return planned;
}

std::vector<PlannedReminder> planExamReminders(const std::vector<Exam>& exams,
                                               const std::vector<std::int64_t>& defaultLeads,
                                               const Calendar& calendar) {
  std::vector<PlannedReminder> planned;
  for (const Exam& exam : exams) {
    // A stored grade for which cleanGrade gives nothing does not count, so that exam is still
    // planned.
    if (exam.status != Exam::Status::accepted || Exam::cleanGrade(exam.grade)) continue;
    const std::optional<Date> parsed = dayFormatter().parse(exam.date);
    // An unreadable date drops this exam alone; the others are still planned.
    if (!parsed) continue;
    const Date day = calendar.startOfDay(*parsed);
    const std::string title = examTitle(exam);

    if (exam.start) {
      // If the start cannot be placed on the day, control falls to the fixed times below. Once it
      // can, the continue keeps those out, even when the list of leads is empty.
      if (const std::optional<Date> start = atClock(minutesSinceMidnight(*exam.start), day, calendar)) {
        for (const std::int64_t lead : normalizedLeads(exam.reminderLeads.value_or(defaultLeads))) {
          // The kind follows the length of the lead, not the date it fires on: 1439 is examHour
          // and 1440 is examDay.
          const auto kind = lead < 1440 ? PlannedReminder::Kind::examHour : PlannedReminder::Kind::examDay;
          planned.push_back({std::string(identifierPrefix) + "exam." + exam.id + "." + std::to_string(lead), kind,
                             leadBefore(*start, lead), title,
                             withRoom(relativeStartText(lead, *start, calendar), exam.room), exam.id});
        }
        continue;
      }
    }

    // An explicit empty list switches off the fixed pair too. Leads in a non-empty list have no
    // start to count from, so their values are not used here.
    if (exam.reminderLeads && exam.reminderLeads->empty()) continue;
    // For an exam on 14 April this gives 13 April at 18:00. Evening and morning are added
    // separately, so one that cannot be set does not hold back the other, and their own identifier
    // words keep them distinct from reminders with a lead.
    if (const std::optional<Date> evening = calendar.dateBySettingTime(18, 0, 0, calendar.addingDays(-1, day)))
      planned.push_back({std::string(identifierPrefix) + "exam-day." + exam.id, PlannedReminder::Kind::examDay,
                         *evening, title, withRoom("Tomorrow", exam.room), exam.id});
    if (const std::optional<Date> morning = calendar.dateBySettingTime(7, 30, 0, day))
      planned.push_back({std::string(identifierPrefix) + "exam-hour." + exam.id, PlannedReminder::Kind::examHour,
                         *morning, title, withRoom("Today", exam.room), exam.id});
  }
  return planned;
}

}  // namespace quorvel
