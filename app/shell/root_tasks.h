#pragma once
// The app-wide background work the root view carries while a window shows the app.
// Each keyed task collects exactly the model data its result depends on; the root view
// restarts a task whenever its key changes, and the task reads the model afresh.
//
//   root.task(BadgeKey::of(model).id(), badgeTask(model.weak_from_this()));

#include <functional>
#include <memory>
#include <string>

#include "app/model/app_model.h"
#include "platform/foundation/json.h"
#include "platform/runtime/awaitable.h"
#include "services/calendar/export_item.h"

namespace quorvel {

// The app icon badge: the unread feed entries and chat messages, none without a session.
struct BadgeKey {
  int feed = 0;
  int chat = 0;
  bool session = false;

  static BadgeKey of(const AppModel& model);
  // The key's text form, which the root view's task is keyed by.
  std::string id() const;
  friend bool operator==(const BadgeKey&, const BadgeKey&) = default;
};

// The count the badge task sets: feed plus chat while the session flag is set, else 0.
int appBadgeCount(const AppModel& model);
std::function<Awaitable<void>()> badgeTask(std::weak_ptr<AppModel> weakModel);

// What the reminder plan is made from: the classes, the plan, the meetups, the accepted
// exams, the notification switches, the reminder defaults, the meetups' leads, the
// profile's reminders switch and the session flag, in that order.
struct ReminderKey {
  nlohmann::ordered_json inputs;

  static ReminderKey of(const AppModel& model);
  std::string id() const;
  friend bool operator==(const ReminderKey&, const ReminderKey&) = default;
};

// Re-plans at once: the model's re-plan cancels a planning still running.
std::function<Awaitable<void>()> reminderTask(std::weak_ptr<AppModel> weakModel);

// What the device-calendar export would write now, whether access is full, and the session flag.
struct ExportKey {
  std::vector<ExportItem> items;
  bool access = false;
  bool session = false;

  static ExportKey of(const AppModel& model);
  std::string id() const;
  friend bool operator==(const ExportKey&, const ExportKey&) = default;
};

inline constexpr double exportDebounceSeconds = 0.7;
// Exports 0.7 s after the key's last change; a newer change cancels the wait.
std::function<Awaitable<void>()> exportTask(std::weak_ptr<AppModel> weakModel);

}  // namespace quorvel
