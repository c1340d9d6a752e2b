/*
 * Makes the keys and the coroutines for the badge, reminder and calendar export work. A key
 * gathers model data and reduces it to a text id, so that changed data shows as a changed id. The
 * coroutines hold the model weakly and do nothing once it is gone.
 */
#include "app/shell/root_tasks.h"

#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/runtime/clock.h"
#include "services/calendar/apple_calendar_service.h"
#include "services/notifications/reminder_scheduling.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/notification_feed_store.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"
#include "stores/profile_store.h"

namespace quorvel {

BadgeKey BadgeKey::of(const AppModel& model) {
  return {.feed = model.feed.unreadCount(), .chat = model.chat.totalUnread(), .session = model.onboarding.session()};
}

std::string BadgeKey::id() const {
  // Feed 2 and chat 3 with a session give "badge-2-3-session"; the dash keeps 1 and 12 apart from
  // 11 and 2.
  return "badge-" + std::to_string(feed) + "-" + std::to_string(chat) + (session ? "-session" : "-none");
}

int appBadgeCount(const AppModel& model) {
  return model.onboarding.session() ? model.feed.unreadCount() + model.chat.totalUnread() : 0;
}

std::function<Awaitable<void>()> badgeTask(std::weak_ptr<AppModel> weakModel) {
  return [weakModel]() -> Awaitable<void> {
    // The shared pointer keeps the model alive until the badge call has finished.
    const std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    const int count = appBadgeCount(*model);
    co_await setAppBadge(count);
  };
}

ReminderKey ReminderKey::of(const AppModel& model) {
  const Profile& profile = model.profile.profile();
  // The id hashes the dumped text, so the order of the inputs counts: moving one changes the id
  // although no data changed.
  nlohmann::ordered_json inputs = nlohmann::ordered_json::array();
  inputs.push_back(model.schedule.classes());
  inputs.push_back(model.schedule.overrides.snapshot());
  inputs.push_back(model.meetups.items());
  inputs.push_back(model.exams.accepted());
  inputs.push_back(model.notifPrefs.prefs());
  inputs.push_back(reminderDefaultsOf(profile));
  inputs.push_back(model.meetupReminders.leads());
  inputs.push_back(profile.reminders);
  inputs.push_back(model.onboarding.session());
  return {std::move(inputs)};
}

std::string ReminderKey::id() const { return "reminders-" + fnv1aHex(inputs.dump()); }

std::function<Awaitable<void>()> reminderTask(std::weak_ptr<AppModel> weakModel) {
  return [weakModel]() -> Awaitable<void> {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->replanReminders();
  };
}

ExportKey ExportKey::of(const AppModel& model) {
  return {.items = model.appleCalendarExportItems(),
          .access = model.appleCal->access() == EventAuthorizationStatus::fullAccess,
          .session = model.onboarding.session()};
}

std::string ExportKey::id() const {
  std::string signatures;
  // The order of the items is part of the id too, and the newline marks where each one ends.
  for (const ExportItem& item : items) signatures += item.key + " " + item.signature() + "\n";
  return "export-" + fnv1aHex(signatures) + (access ? "-full" : "-none") + (session ? "-session" : "-signed-out");
}

std::function<Awaitable<void>()> exportTask(std::weak_ptr<AppModel> weakModel) {
  return [weakModel]() -> Awaitable<void> {
    // The model is locked after the wait, so the sleep does not keep it alive.
    co_await Clock::shared().sleep(exportDebounceSeconds);
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->syncAppleCalendarExport();
  };
}

}  // namespace quorvel
