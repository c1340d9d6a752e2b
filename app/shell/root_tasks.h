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
#include "platform/runtime/awaitable.h"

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

}  // namespace quorvel
