// Reminder planning from the model's stores to the notification centre stand-in, on the
// manual clock (Monday 2025-03-10 12:00 in Berlin): the pending requests are exactly the
// future reminders of the classes, the exam and the meetups that remind, at their
// minutes; an edit re-plans them; at most the 60 earliest are handed over; and of two
// re-plans started together the later one stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/meetup.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

ClassItem lesson(std::string subject, int day, std::string start) {
  ClassItem item;
  item.id = "C-" + subject + "-" + std::to_string(day);
  item.subject = std::move(subject);
  item.day = day;
  item.start = std::move(start);
  item.end = "23:00";
  return item;
}

enum class Organizer { other, me };

Meetup meetupAt(std::string id, std::string place, Date start, Organizer organizer) {
  Meetup meetup;
  meetup.id = std::move(id);
  meetup.place = std::move(place);
  meetup.organizerName = "Rita Sousa";
  meetup.startsAt = start;
  meetup.isMine = organizer == Organizer::me;
  return meetup;
}

// Trigger minute, title, and what the identifier says the reminder is of.
using Pending = std::tuple<CalendarTrigger, std::string, std::string>;

std::string kindOf(const std::string& identifier) {
  for (const std::string_view kind : {"class.", "exam.", "meetup."})
    if (identifier.starts_with("quorvel.reminder." + std::string(kind)))
      return std::string(kind.substr(0, kind.size() - 1));
  return identifier;
}

class ReminderPlanningTest : public AppModelTest {
protected:
  void SetUp() override {
    AppModelTest::SetUp();
    center.emplace(container.path() / "reminder-notifications.json");
    (*center)->setAuthorizationStatus(AuthorizationStatus::authorized);
    model->onboarding.setSession(true);
  }
  void TearDown() override {
    AppModelTest::TearDown();
    center.reset();
  }

  std::vector<Pending> pending() {
    std::vector<Pending> result;
    for (const NotificationRequest& request : (*center)->pendingNotificationRequests())
      result.emplace_back(request.trigger.value_or(CalendarTrigger{}), request.content.title,
                          kindOf(request.identifier));
    std::sort(result.begin(), result.end(), [](const Pending& first, const Pending& second) {
      const auto& [a, b, c] = first;
      const auto& [d, e, f] = second;
      return std::tie(a.year, a.month, a.day, a.hour, a.minute, b, c) <
             std::tie(d.year, d.month, d.day, d.hour, d.minute, e, f);
    });
    return result;
  }

  std::optional<ScopedNotificationCenter> center;
};

TEST_F(ReminderPlanningTest, ThePendingRequestsAreExactlyTheFutureRemindersAndFollowAnEdit) {
  // 12:10 with the 10-minute lead fires today at 12:00, which is now: only the later Mondays remain.
  model->schedule.setClasses({lesson("Maths", 0, "14:00"), lesson("Early", 0, "12:10")});
  Exam law;
  law.id = "E-law";
  law.subject = "Law";
  law.date = "2025-03-12";
  law.start = "09:00";
  model->exams.setItems({law});

  Meetup library = meetupAt("M-lib", "Library", Date::fromUnixSeconds(1741716000), Organizer::me);  // Tue 19:00
  Meetup gym = meetupAt("M-gym", "Gym", Date::fromUnixSeconds(1741716000), Organizer::me);
  gym.invitees = {{.userID = "u1", .status = MeetStatus::declined}, {.userID = "u2", .status = MeetStatus::declined}};
  Meetup cafe = meetupAt("M-cafe", "Cafe", Date::fromUnixSeconds(1741716000), Organizer::other);
  cafe.myStatus = MeetStatus::pending;
  Meetup park = meetupAt("M-UP", "Park", Date::fromUnixSeconds(1741795200), Organizer::other);  // Wed 17:00
  park.myStatus = MeetStatus::accepted;
  model->meetups.setItems({library, gym, cafe, park});
  // Per-meetup leads are found under the lower-cased id.
  model->meetupReminders.setLeads({{"m-up", {60}}});

  runTask(model->replanReminders());
  EXPECT_EQ(pending(), (std::vector<Pending>{
                           {{2025, 3, 10, 13, 50}, "Maths", "class"},
                           {{2025, 3, 11, 9, 0}, "Exam \u00B7 Law", "exam"},
                           {{2025, 3, 11, 18, 50}, "Library", "meetup"},
                           {{2025, 3, 12, 8, 0}, "Exam \u00B7 Law", "exam"},
                           {{2025, 3, 12, 16, 0}, "Park", "meetup"},
                           {{2025, 3, 17, 12, 0}, "Early", "class"},
                           {{2025, 3, 17, 13, 50}, "Maths", "class"},
                           {{2025, 3, 24, 12, 0}, "Early", "class"},
                           {{2025, 3, 24, 13, 50}, "Maths", "class"},
                       }));

  // An hour later the class moves and the exam is gone: the next plan replaces what changed.
  clock->advance(3600);
  model->schedule.setClasses({lesson("Maths", 0, "15:00"), lesson("Early", 0, "12:10")});
  model->exams.setItems({});
  runTask(model->replanReminders());
  EXPECT_EQ(pending(), (std::vector<Pending>{
                           {{2025, 3, 10, 14, 50}, "Maths", "class"},
                           {{2025, 3, 11, 18, 50}, "Library", "meetup"},
                           {{2025, 3, 12, 16, 0}, "Park", "meetup"},
                           {{2025, 3, 17, 12, 0}, "Early", "class"},
                           {{2025, 3, 17, 14, 50}, "Maths", "class"},
                           {{2025, 3, 24, 12, 0}, "Early", "class"},
                           {{2025, 3, 24, 14, 50}, "Maths", "class"},
                       }));

  // Without a session every switch is off, and the empty plan removes them all.
  model->onboarding.setSession(false);
  runTask(model->replanReminders());
  EXPECT_TRUE(pending().empty());
}

TEST_F(ReminderPlanningTest, OnlyTheSixtyEarliestAreHandedOver) {
  std::vector<ClassItem> everyDay;
  for (int day = 0; day < 7; ++day) everyDay.push_back(lesson("Daily", day, "14:00"));
  model->schedule.setClasses(everyDay);
  Profile profile = model->profile.profile();
  // Four leads a day for 21 days; today's two-hour lead fires at now and is dropped: 83 remain.
  profile.reminderDefaults = ReminderDefaults{.classes = {10, 30, 60, 120}, .events = {}, .exams = {60}, .meetups = {}};
  model->profile.setProfile(profile);
  Exam later;
  later.id = "E-later";
  later.subject = "Law";
  later.date = "2025-04-02";
  later.start = "09:00";
  model->exams.setItems({later});

  runTask(model->replanReminders());
  const std::vector<Pending> handed = pending();
  ASSERT_EQ(handed.size(), 60u);
  // Today three, then four a day up to 24 March: the 60th is the first of 25 March.
  EXPECT_EQ(std::get<0>(handed.front()), (CalendarTrigger{2025, 3, 10, 13, 0}));
  EXPECT_EQ(std::get<0>(handed.back()), (CalendarTrigger{2025, 3, 25, 12, 0}));
  EXPECT_TRUE(std::none_of(handed.begin(), handed.end(), [](const Pending& each) {
    return std::get<2>(each) == "exam";
  })) << "the exam's reminder comes after the first 60";
}

TEST_F(ReminderPlanningTest, OfTwoReplansStartedTogetherTheLaterOneStands) {
  model->schedule.setClasses({lesson("Maths", 0, "14:00")});
  const Task first = Task::start(model->replanReminders());
  model->schedule.setClasses({lesson("Maths", 0, "16:00")});
  runTask(model->replanReminders());
  runMainQueueUntil([&] { return first.isFinished(); });
  EXPECT_EQ(pending(), (std::vector<Pending>{
                           {{2025, 3, 10, 15, 50}, "Maths", "class"},
                           {{2025, 3, 17, 15, 50}, "Maths", "class"},
                           {{2025, 3, 24, 15, 50}, "Maths", "class"},
                       }));
}

}  // namespace
}  // namespace quorvel
