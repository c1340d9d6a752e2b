#include "app/shell/root_tasks.h"

#include "services/notifications/reminder_scheduling.h"

namespace quorvel {

BadgeKey BadgeKey::of(const AppModel& model) {
  return {.feed = model.feed.unreadCount(), .chat = model.chat.totalUnread(), .session = model.onboarding.session()};
}

std::string BadgeKey::id() const {
  return "badge-" + std::to_string(feed) + "-" + std::to_string(chat) + (session ? "-session" : "-none");
}

int appBadgeCount(const AppModel& model) {
  return model.onboarding.session() ? model.feed.unreadCount() + model.chat.totalUnread() : 0;
}

std::function<Awaitable<void>()> badgeTask(std::weak_ptr<AppModel> weakModel) {
  return [weakModel]() -> Awaitable<void> {
    const std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    const int count = appBadgeCount(*model);
    co_await setAppBadge(count);
  };
}

}  // namespace quorvel
