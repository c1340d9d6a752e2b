/*
 * Carries out what the widgets ask of the app: answers to meetups and friend requests, and pausing
 * or resuming sharing. A direct call, the drain of the stored queue and the installed handler all
 * lead to performWidgetActionOf, which waits a while for a session and then picks a helper by the
 * action's kind. The bool that comes back means "handled": the drain removes an action on true and
 * leaves it queued on false. The model arrives as a weak pointer, and once it has gone the answer
 * is false.
 */
#include "app/model/app_model.h"

#include "backend/auth_service.h"
#include "backend/meetup_records.h"
#include "backend/sharing_records.h"
#include "intents/widget_action_handler.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/shared_storage.h"
#include "platform/bundle/system_version.h"
#include "platform/runtime/best_effort.h"
#include "platform/widgetkit/control_center.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

using Kind = WidgetAction::Kind;

// Forty waits of 0.1 seconds give a session about four seconds to appear.
constexpr int sessionWaits = 40;
constexpr double sessionWaitSeconds = 0.1;
// Seven days of 86400 seconds; the drain drops only what is older than this.
constexpr double actionLifetimeSeconds = 604800;

bool countsAsSignedIn(const AppModel& model) {
  return model.onboarding.session() && model.auth.userID().get().has_value();
}

// Shows the answer on the device first, then asks the backend. An action without a meetup counts
// as handled, since trying again could not help it.
Awaitable<bool> answerMeetup(std::shared_ptr<AppModel> model, WidgetAction action) {
  if (!action.target) co_return true;
  const Answer answer = action.kind == Kind::acceptMeetup ? Answer::accept : Answer::decline;
  // The store saves its whole list for the widgets with the edit; an unknown meetup changes nothing.
  model->showMeetupAnswer(*action.target, answer);
  // A failed call comes back as an empty optional, so the refresh below runs either way.
  const std::optional<MeetupRespondResult> answered =
      co_await bestEffort(model->auth.respondMeetup(*action.target, answer));
  // Brings back the backend's status, also in place of the one set above when the answer failed.
  co_await model->refreshMeetups();
  if (!answered) co_return false;
  co_await model->refreshNotifications();
  co_return true;
}

// The action names a person while the backend wants the friendship, which the directory keeps as
// that account's refID.
Awaitable<bool> answerFriend(std::shared_ptr<AppModel> model, WidgetAction action) {
  if (!action.target) co_return true;
  const std::optional<std::string> friendship = model->friendDirectory().account(*action.target).refID;
  if (!friendship) {
    // Nothing to answer any more: the request counts as handled.
    co_await model->refreshFriends();
    co_return true;
  }
  const Answer answer = action.kind == Kind::acceptFriend ? Answer::accept : Answer::decline;
  const bool answered = co_await succeeded(model->auth.respondFriendRequest(*friendship, answer));
  co_await model->refreshFriends();
  if (!answered) co_return false;
  co_await model->refreshNotifications();
  co_return true;
}

// The backend is asked first here: a failed update returns before the store is touched.
Awaitable<bool> changeSharing(std::shared_ptr<AppModel> model, WidgetAction action) {
  const FriendsState before = model->friends.state();
  const bool paused = action.kind == Kind::pauseSharing;
  // The request carries all three settings, so the two that stay the same are sent along.
  SharingUpdate update{
      .shareMode = std::string(rawValue(before.shareMode)), .paused = paused, .sameClassAlert = before.sameClass};
  const bool sent = co_await succeeded(model->auth.updateSharing(std::move(update)));
  if (!sent) co_return false;
  // Read again because the friend lists may have changed during the wait; the settings saved below
  // are the ones just sent.
  const FriendsState& now = model->friends.state();
  // The backend has the change already; the store keeps it without handing it on again.
  model->friends.syncSuppressed = true;
  model->friends.setState(FriendsState{.friends = now.friends,
                                       .pending = now.pending,
                                       .incoming = now.incoming,
                                       .shareMode = before.shareMode,
                                       .paused = paused,
                                       .sameClass = before.sameClass});
  // Nothing is awaited while the flag is set, so no edit made elsewhere on this queue goes unsent.
  model->friends.syncSuppressed = false;
  // Once the state saved above is in the file, which the controls read.
  if (systemMajorVersion() >= 26) sharedDefaults().afterWrites([] { ControlCenter::shared().reloadAllControls(); });
  co_return true;
}

}  // namespace

Awaitable<bool> AppModel::performWidgetAction(WidgetAction action) {
  return performWidgetActionOf(weak_from_this(), delays, std::move(action));
}

Awaitable<bool> AppModel::performWidgetActionOf(std::weak_ptr<AppModel> weakModel, Clock& clock, WidgetAction action) {
  for (int waits = 0; waits < sessionWaits; ++waits) {
    const std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return false;
    if (countsAsSignedIn(*model)) break;
    co_await sleepThroughCancellation(sessionWaitSeconds, clock);
  }
  // The loop also ends when its waits run out, so the session is checked once more.
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model || !model->isSignedIn()) co_return false;
  switch (action.kind) {
    case Kind::acceptMeetup:
    case Kind::declineMeetup: co_return co_await answerMeetup(model, std::move(action));
    case Kind::acceptFriend:
    case Kind::declineFriend: co_return co_await answerFriend(model, std::move(action));
    case Kind::pauseSharing:
    case Kind::resumeSharing: co_return co_await changeSharing(model, std::move(action));
  }
  co_return false;
}

Awaitable<void> AppModel::processWidgetActions() { return processWidgetActionsOf(weak_from_this(), delays); }

Awaitable<void> AppModel::processWidgetActionsOf(std::weak_ptr<AppModel> weakModel, Clock& clock) {
  // Actions queued while this runs wait for the next drain.
  const std::optional<std::vector<WidgetAction>> queued = loadStoredArray<WidgetAction>(WidgetAction::storageKey);
  if (!queued) co_return;
  for (const WidgetAction& action : *queued) {
    // An action stamped in the future has a negative age and is performed.
    const double age = Clock::shared().now().secondsSinceReferenceDate - action.at.secondsSinceReferenceDate;
    if (age > actionLifetimeSeconds) {
      WidgetAction::remove(action.id);
      continue;
    }
    // Each action waits for a session by itself: three of them, signed out, take about twelve
    // seconds and all stay queued.
    if (co_await performWidgetActionOf(weakModel, clock, action)) WidgetAction::remove(action.id);
  }
}

void AppModel::installWidgetActionHandler() {
  // Holds the model weakly, also while it waits for a session.
  widgetActionHandler = [weakModel = weak_from_this(), &clock = delays](WidgetAction action) -> Awaitable<bool> {
    if (weakModel.expired()) co_return false;
    co_return co_await performWidgetActionOf(weakModel, clock, std::move(action));
  };
}

}  // namespace quorvel
