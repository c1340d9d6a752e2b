/*
 * Turns the classes, exams and meetups in the stores into a capped list of future reminders and
 * hands it to the notification scheduler. A replan cancels the planning task before it, copies its
 * inputs, plans on the worker pool and then queues its hand-over behind the previous one through
 * `lastReminderHandOver`. An empty plan is handed over too, which is how reminders go away when
 * the switches are off.
 */
#include "app/model/app_model.h"

#include <algorithm>

#include "model/exam_store.h"
#include "model/reminder_planner.h"
#include "model/schedule_store.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task_join.h"
#include "platform/runtime/worker_pool.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "services/notifications/reminder_scheduling.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"
#include "stores/profile.h"
#include "stores/profile_store.h"

namespace quorvel {

namespace {

constexpr std::size_t maximumReminders = 60;
// Gives a meetup with no end one hour: a start at 19:00 counts as ending at 20:00.
constexpr double meetupWithoutEndSeconds = 3600;
// Minutes before an exam, used when the profile has no defaults of its own: an exam on Wednesday
// at 09:00 reminds on Tuesday at 09:00 and on Wednesday at 08:00.
const std::vector<std::int64_t> examDefaultLeads = {1440, 60};

// Everything a plan reads, copied on the main queue so the worker touches no store.
struct ReminderInputs {
  std::vector<ClassItem> classes;
  PlanSnapshot plan;
  ReminderPlanSettings settings;
  std::vector<PlannerMeetup> meetups;
  std::vector<Exam> exams;
};

// The user's own meetup reminds until every invitee has declined; one pending answer is enough to
// keep it. The empty list needs its own test, since `any_of` is false for it. Someone else's
// meetup reminds only once accepted.
bool remindsOf(const Meetup& meetup) {
  if (meetup.isMine)
    return meetup.invitees.empty() ||
           std::any_of(meetup.invitees.begin(), meetup.invitees.end(),
                       [](const MeetInvitee& invitee) { return invitee.status != MeetStatus::declined; });
  return meetup.myStatus == MeetStatus::accepted;
}

std::vector<PlannedReminder> runReminderPlan(const ReminderInputs& inputs, Date now) {
  const Calendar calendar = Calendar::current();
  std::vector<PlannedReminder> planned;
  const auto append = [&planned](std::vector<PlannedReminder> more) {
    planned.insert(planned.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  };
  const ReminderPlanSettings& settings = inputs.settings;
  if (settings.classesOn || settings.eventsOn)
    append(planClassReminders(inputs.classes, inputs.plan, settings, now, calendar));
  if (settings.meetupsOn) append(planMeetupReminders(inputs.meetups, settings.defaults.meetups, calendar));
  if (settings.examsOn) append(planExamReminders(inputs.exams, settings.defaults.exams, calendar));
  // A reminder due exactly now is dropped as well: at 12:00, a class at 12:10 with a 10-minute
  // lead fires at 12:00 and goes. This has to come before the cut below, or past reminders would
  // take up places in it.
  std::erase_if(planned, [now](const PlannedReminder& reminder) { return !(reminder.fire > now); });
  // The cut keeps the front of the list, so the earliest must come first. The id settles equal
  // times, which makes it predictable which of them stay.
  std::sort(planned.begin(), planned.end(), [](const PlannedReminder& first, const PlannedReminder& second) {
    if (first.fire != second.fire) return first.fire < second.fire;
    return first.id < second.id;
  });
  if (planned.size() > maximumReminders) planned.resize(maximumReminders);
  return planned;
}

// Takes both arguments by value, so they live in the coroutine while it waits for the earlier
// hand-over to end.
Awaitable<void> handOver(Task previous, std::vector<PlannedReminder> reminders) {
  co_await waitForEnd(previous);
  co_await scheduleReminders(std::move(reminders));
}

}  // namespace

Awaitable<void> AppModel::replanReminders() { return replanRemindersOf(shared_from_this()); }

Awaitable<void> AppModel::replanRemindersOf(std::shared_ptr<AppModel> model) {
  model->reminderTask.get().cancel();
  const bool session = model->onboarding.session();
  const Profile& profile = model->profile.profile();
  const NotificationPrefs& prefs = model->notifPrefs.prefs();
  const std::int64_t lead = Profile::minutes(profile.reminderLead);
  // All stores are read before the first `co_await`, so a plan sees them at one moment. Without a
  // session all four switches are false. An unset event switch follows the class switch, and a
  // lead of 10 without stored defaults gives 10 for classes, events and meetups.
  ReminderInputs inputs{.classes = model->schedule.classes(),
                        .plan = model->schedule.overrides.snapshot(),
                        .settings = {.classesOn = session && profile.reminders,
                                     .eventsOn = session && prefs.eventReminders.value_or(profile.reminders),
                                     .meetupsOn = session && prefs.meetupReminders,
                                     .examsOn = session && prefs.examReminders,
                                     .defaults = profile.reminderDefaults.value_or(
                                         ReminderDefaults{{lead}, {lead}, examDefaultLeads, {lead}})},
                        .exams = model->exams.accepted()};
  const MeetupReminderStore::Leads& leads = model->meetupReminders.leads();
  for (const Meetup& meetup : model->meetups.items()) {
    if (!remindsOf(meetup)) continue;
    // The leads are keyed by lower-cased id, so "M-UP" is found under "m-up". A meetup without an
    // entry gets no leads of its own here; the defaults reach the planner separately.
    const auto own = leads.find(text::lowercased(meetup.id));
    inputs.meetups.push_back({.id = meetup.id,
                              .place = meetup.place,
                              .start = meetup.startsAt,
                              .end = meetup.endsAt.value_or(meetup.startsAt + meetupWithoutEndSeconds),
                              .isMine = meetup.isMine,
                              .organizerFirstName = meetup.organizerFirstName(),
                              .leads = own == leads.end() ? std::nullopt : std::optional(own->second)});
  }
  const Date now = model->delays.now();
  // Planned on the worker pool; the hand-overs queue up, so the latest plan is the one that stands.
  const std::function<std::vector<PlannedReminder>()> plan = [inputs = std::move(inputs), now] {
    return runReminderPlan(inputs, now);
  };
  // Holds the model weakly, because the model keeps this task in `reminderTask` and a strong
  // pointer would close a cycle while it runs.
  const Task planning = Task::start([plan, weakModel = std::weak_ptr<AppModel>(model)]() -> Awaitable<void> {
    std::vector<PlannedReminder> reminders = co_await WorkerPool::shared().run(plan);
    const std::shared_ptr<AppModel> live = weakModel.lock();
    if (!live) co_return;
    // Reading the last hand-over and replacing it happen with no suspension between them, so no
    // other replan on the main queue can slip in and chain to the same one.
    live->lastReminderHandOver = Task::start(handOver(live->lastReminderHandOver, std::move(reminders)));
    // A copy, because a later replan may replace the field during the wait.
    const Task handing = live->lastReminderHandOver;
    co_await waitForEnd(handing);
  });
  model->reminderTask.set(planning);
  // The planning task ends after its hand-over, so a caller that awaits an uncancelled replan
  // resumes with its reminders handed over.
  co_await waitForEnd(planning);
}

}  // namespace quorvel
