#include "app/model/app_model.h"

namespace quorvel {

// FIXME: the friends and chat channels, the push token registration and the friends and
// feed refreshes join these when the live channels are built; until then only the
// schedule channel runs.
Awaitable<void> AppModel::startLiveSync() { return startLiveSyncOf(shared_from_this()); }

Awaitable<void> AppModel::startLiveSyncOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  model->startScheduleLive();
}

Awaitable<void> AppModel::refreshFriends() { co_return; }

Awaitable<void> AppModel::refreshNotifications() { co_return; }

}  // namespace quorvel
