// Prepares a device's home before `quorvel` starts on it, for the end-to-end tests and
// the start-up benchmark: a year of planner data, and a user signed in through the
// app's own backend client with a code the caller took from the outbox.
//
//   quorvel-seed-device --home DIR [--year-of-data] [--hostile-texts] [--now ISO8601]
//                       [--backend-url URL --publishable-key KEY --email ADDRESS --code CODE]
// With `--now` the year starts on that day, the one the app's pinned clock shows.
// `--hostile-texts` adds classes, events and exams named with texts that test a layout: a
// 2,000-character subject, emoji, right-to-left script and a 60-character unbroken word.
// Exits 0 once everything asked for is stored (the year's plan on the backend too when
// signed in), 1 when the sign-in or that upload failed.

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "app/model/app_model.h"
#include "backend/auth_service.h"
#include "backend/backend_configuration.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/plan_snapshot.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/time/calendar.h"
#include "platform/time/iso8601.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

std::string dayKey(Date date) { return dayFormatter().format(date); }

const char* const subjects[] = {"Analysis I", "Linear Algebra", "Physics",  "Programming", "Statistics",
                                "Economics",  "Databases",      "Networks", "Philosophy",  "Chemistry",
                                "Algorithms", "Signals",        "Ethics",   "German",      "Operations Research"};

// A full timetable (three classes a day) and a year of its life: 200 events, 40 exams,
// a change every week but the first, from the first of this year's months on.
void seedYearOfData(AppModel& model) {
  const Calendar calendar = Calendar::current();
  const Date start = calendar.startOfDay(Clock::shared().now());
  std::vector<ClassItem> classes;
  const char* const slots[][2] = {{"08:15", "09:45"}, {"10:00", "11:30"}, {"13:00", "14:30"}};
  for (int day = 0; day < 5; ++day)
    for (int slot = 0; slot < 3; ++slot)
      classes.push_back(ClassItem{.id = makeUUID(),
                                  .subject = subjects[(day * 3 + slot) % 15],
                                  .day = day,
                                  .start = slots[slot][0],
                                  .end = slots[slot][1],
                                  .room = "R" + std::to_string(100 + day * 10 + slot),
                                  .type = slot == 2 ? "Lab" : "Lecture"});
  model.schedule.setClasses(classes);
  model.schedule.overrides.setTerm(Term{.start = dayKey(start), .end = dayKey(calendar.addingDays(364, start))});

  std::vector<CalendarEvent> events;
  for (int index = 0; index < 200; ++index)
    events.push_back(CalendarEvent{.id = makeUUID(),
                                   .date = dayKey(calendar.addingDays(index * 364 / 200, start)),
                                   .title = "Study group " + std::to_string(index + 1),
                                   .start = "17:00",
                                   .end = "18:30",
                                   .room = "Library"});
  model.schedule.overrides.setEvents(events);
  // From the second week on: the pinned day and its week stay as the timetable has them.
  for (int week = 1; week < 52; ++week)
    model.schedule.overrides.markSkipped(classes[static_cast<std::size_t>(week % 15)].id,
                                         calendar.addingDays(week * 7 + week % 5, start));

  std::vector<Exam> exams;
  for (int index = 0; index < 40; ++index)
    exams.push_back(Exam{.id = makeUUID(),
                         .subject = subjects[index % 15],
                         .type = "Written",
                         .room = "Audimax",
                         .date = dayKey(calendar.addingDays(20 + index * 8, start)),
                         .start = "09:00",
                         .end = "11:00",
                         .status = Exam::Status::accepted});
  model.exams.setItems(exams);
}

// Texts a layout must keep within their boxes, on the pinned day and the days after it.
void seedHostileTexts(AppModel& model) {
  std::string longSubject;
  while (longSubject.size() < 2000) longSubject += "Advanced topics in applied mathematics ";
  longSubject.resize(2000);
  const std::string texts[] = {
      longSubject, "\U0001F4DA Study \U0001F9EA Lab \U0001F469\u200D\U0001F52C \U0001F389",
      "\u0645\u0642\u062F\u0645\u0629 \u0641\u064A \u0639\u0644\u0645 \u0627\u0644\u062D\u0627\u0633\u0648\u0628",
      "Supercalifragilisticexpialidocious"
      "Antidisestablishmentarians"};
  const Calendar calendar = Calendar::current();
  const Date today = calendar.startOfDay(Clock::shared().now());
  // Monday is 0, as the timetable counts days.
  const int weekday = (calendar.weekday(today) + 5) % 7;
  std::vector<ClassItem> classes = model.schedule.classes();
  std::vector<CalendarEvent> events = model.schedule.overrides.events();
  std::vector<Exam> exams = model.exams.items();
  const char* const slots[][2] = {{"14:45", "16:15"}, {"15:00", "16:00"}, {"16:30", "17:30"}, {"18:00", "19:30"}};
  for (int index = 0; index < 4; ++index) {
    const std::string& text = texts[index];
    classes.push_back(ClassItem{.id = makeUUID(),
                                .subject = text,
                                .day = (weekday + index % 2) % 7,
                                .start = slots[index][0],
                                .end = slots[index][1],
                                .room = text,
                                .type = "Lecture"});
    events.push_back(CalendarEvent{.id = makeUUID(),
                                   .date = dayKey(calendar.addingDays(index, today)),
                                   .title = text,
                                   .start = "12:00",
                                   .end = "13:00",
                                   .room = text});
    exams.push_back(Exam{.id = makeUUID(),
                         .subject = text,
                         .type = "Written",
                         .room = text,
                         .date = dayKey(calendar.addingDays(3 + index, today)),
                         .start = "09:00",
                         .end = "11:00",
                         .status = Exam::Status::accepted});
  }
  model.schedule.setClasses(classes);
  model.schedule.overrides.setEvents(events);
  model.exams.setItems(exams);
}

// A signed-in device takes its plan (changes, events, days off, term) from the backend
// each time it starts, so the seeded plan goes up too, as the app would have sent it;
// the classes and exams the app sends up itself.
Awaitable<void> uploadPlan(AuthService& auth, PlanSnapshot plan, std::vector<ClassItem> classes) {
  co_await auth.replaceSchedule(std::move(classes));
  co_await auth.saveTerm(plan.term);
  for (CalendarEvent& event : plan.events) co_await auth.upsertEvent(std::move(event));
  for (ClassOverride& change : plan.overrides) co_await auth.upsertOverride(std::move(change));
  for (DayOffRange& range : plan.ranges) co_await auth.upsertRange(std::move(range));
}

Awaitable<void> signIn(std::shared_ptr<AppModel> model, std::string email, std::string code, bool withPlan,
                       Clock* pinnedClock, int& status) {
  try {
    co_await model->auth.verifyCode(code, email);
    model->onboarding.setOwner(model->auth.userID().get());
    model->onboarding.setSession(true);
    if (withPlan) {
      PlanSnapshot plan = model->schedule.overrides.snapshot();
      std::vector<ClassItem> classes = model->schedule.classes();
      // On the real clock: pinned to a later day than today, the client would take the
      // session the service just gave out for expired and renew it before every request.
      Clock::install(nullptr);
      co_await uploadPlan(model->auth, std::move(plan), std::move(classes));
      Clock::install(pinnedClock);
    }
    status = 0;
  } catch (const std::exception& error) {
    std::cerr << "quorvel-seed-device: sign-in or upload failed: " << error.what() << '\n';
    status = 1;
  }
  MainQueue::shared().stop();
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  using namespace quorvel;
  std::map<std::string, std::string> options;
  bool yearOfData = false;
  bool hostileTexts = false;
  for (int index = 1; index < argc; ++index) {
    const std::string option = argv[index];
    if (option == "--year-of-data") yearOfData = true;
    else if (option == "--hostile-texts") hostileTexts = true;
    else if (index + 1 < argc) options[option] = argv[++index];
    else {
      std::cerr << "quorvel-seed-device: " << option << " needs a value\n";
      return 2;
    }
  }
  if (!options.contains("--home")) {
    std::cerr << "quorvel-seed-device: --home is required\n";
    return 2;
  }
  if (options.contains("--backend-url")) setenv("QUORVEL_BACKEND_URL", options["--backend-url"].c_str(), 1);
  BackendConfiguration backend = BackendConfiguration::fromBuildSettings();
  if (options.contains("--publishable-key")) backend.publishableKey = options["--publishable-key"];

  std::optional<PinnedClock> pinnedClock;
  if (options.contains("--now")) {
    const std::optional<Date> now = iso8601::parsePlain(options["--now"]);
    if (!now) {
      std::cerr << "quorvel-seed-device: --now needs an ISO 8601 instant\n";
      return 2;
    }
    pinnedClock.emplace(*now);
    Clock::install(&*pinnedClock);
  }

  int status = 0;
  {
    std::shared_ptr<AppModel> model = AppModel::create({.home = options["--home"], .backend = backend});
    // The data goes in before the sign-in, so nothing of it is queued for the backend:
    // `signIn` sends it up in one go.
    if (yearOfData) seedYearOfData(*model);
    if (hostileTexts) seedHostileTexts(*model);
    if (options.contains("--email")) {
      Task signedIn = Task::start(signIn(model, options["--email"], options["--code"], yearOfData || hostileTexts,
                                         pinnedClock ? &*pinnedClock : nullptr, status));
      MainQueue::shared().run();
    }
  }
  MainQueue::shared().runReady();
  Clock::install(nullptr);
  // The session and the data the model saved land in the suite before the device starts.
  WorkerPool::shared().finish();
  return status;
}
