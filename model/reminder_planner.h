#pragma once
// The local reminders that should be pending for the student's classes and calendar
// events, meetups and exams. Pure planning: nothing is scheduled here, and nothing is
// compared with the current time except the class planner's 21-day horizon; the app
// model drops past reminders, orders the rest and hands them to the scheduler.
//
//   std::vector<PlannedReminder> wanted = planClassReminders(classes, plan, settings, now, Calendar::current());
//   append(wanted, planExamReminders(exams.items(), settings.defaults.exams, Calendar::current()));

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/class_item.h"
#include "model/exam.h"
#include "model/plan_snapshot.h"
#include "model/planned_reminder.h"
#include "model/reminder_defaults.h"
#include "platform/foundation/date.h"
#include "platform/time/calendar.h"

namespace quorvel {

// A meetup as the planner takes it; the app model builds one for each meetup the
// student organises (unless every invitee declined) or has accepted.
struct PlannerMeetup {
  std::string id;
  std::string place;
  Date start;
  Date end;
  bool isMine = false;
  std::string organizerFirstName;
  std::optional<std::vector<std::int64_t>> leads;  // absent: the default leads apply

  friend bool operator==(const PlannerMeetup&, const PlannerMeetup&) = default;
};

struct ReminderPlanSettings {
  bool classesOn = false;
  bool eventsOn = false;
  bool meetupsOn = false;
  bool examsOn = false;
  ReminderDefaults defaults;

  friend bool operator==(const ReminderPlanSettings&, const ReminderPlanSettings&) = default;
};

// Classes and events (as switched on) of the 28 days from today, one reminder per lead,
// kept when they fire before today + 21 days.
std::vector<PlannedReminder> planClassReminders(const std::vector<ClassItem>& classes, const PlanSnapshot& plan,
                                                const ReminderPlanSettings& settings, Date now,
                                                const Calendar& calendar);

// One reminder per lead of each meetup (its own leads, else the defaults).
std::vector<PlannedReminder> planMeetupReminders(const std::vector<PlannerMeetup>& meetups,
                                                 const std::vector<std::int64_t>& defaultLeads,
                                                 const Calendar& calendar);

// Accepted exams without a grade: one reminder per lead before the start time; an exam
// without a start time gets one the evening before (18:00) and one that morning (07:30).
std::vector<PlannedReminder> planExamReminders(const std::vector<Exam>& exams,
                                               const std::vector<std::int64_t>& defaultLeads, const Calendar& calendar);

}  // namespace quorvel
