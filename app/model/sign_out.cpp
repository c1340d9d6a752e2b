#include "app/model/app_model.h"

#include "app/model/write_outbox.h"
#include "backend/backend_client.h"
#include "model/exam_store.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "model/shared_storage.h"
#include "model/term.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/runtime/best_effort.h"
#include "services/calendar/apple_calendar_service.h"
#include "services/friends/friend_avatar_store.h"
#include "services/notifications/reminder_scheduling.h"
#include "services/widgetbridge/pending_route.h"
#include "stores/card_store.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/menu_store.h"
#include "stores/notification_feed_store.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"
#include "stores/scan_consent.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

constexpr double deletionFailureSeconds = 4.0;
constexpr std::string_view deletionFailureText = "Could not delete your account. Check your connection and try again.";

Awaitable<bool> invoked(BackendClient& client, std::string function) {
  co_await client.invoke(std::move(function), std::nullopt);
  co_return true;
}

}  // namespace

// Counts a sign-out from its start until its backend work has ended, however that ends.
// Holds the model weakly: the task that keeps it may outlive the model.
struct AppModel::SigningOut {
  explicit SigningOut(AppModel& counted) : model(counted.weak_from_this()) { ++counted.signOutsRunning; }
  ~SigningOut() {
    if (const std::shared_ptr<AppModel> counted = model.lock()) --counted->signOutsRunning;
  }
  SigningOut(const SigningOut&) = delete;
  SigningOut& operator=(const SigningOut&) = delete;
  std::weak_ptr<AppModel> model;
};

void AppModel::signOut() {
  const std::optional<std::string> token = pushToken.get();
  endSessionWork();
  onboarding.setSession(false);
  selectTab(AppTab::today);
  // The interface is back at onboarding at once; the backend hears of it shortly after.
  // The count goes up here, so nothing takes the account up again before the task runs.
  // Let run on its own: the backend's session must end even as the app quits, when the
  // model's task set is cancelled.
  (void)Task::start(signOutBackendOf(std::make_shared<SigningOut>(*this), shared_from_this(), token));
}

Awaitable<void> AppModel::signOutBackend(std::optional<std::string> token) {
  return signOutBackendOf(std::make_shared<SigningOut>(*this), shared_from_this(), std::move(token));
}

Awaitable<void> AppModel::signOutBackendOf([[maybe_unused]] std::shared_ptr<SigningOut> running,
                                           std::shared_ptr<AppModel> model, std::optional<std::string> token) {
  const std::uint64_t signIns = model->auth.signInCount();
  if (token) co_await bestEffort(model->auth.unregisterDevice(*token));
  // Signed in again while the device was unregistered: the new session is not this sign-out's to end.
  if (model->auth.signInCount() != signIns) co_return;
  co_await model->auth.signOut();
}

// Everything the ending session started is stopped or dropped before another one can begin.
void AppModel::endSessionWork() {
  ++sessionEpoch;
  pauseWrites();
  stopLiveUpdates();
  friendAvatarSync.cancel();
  profileSync.get().cancel();
  cardDetailsDebounce.get().cancel();
  // A route an intent left for the old account is not opened in the next one.
  takePendingRoute();
  sheet.set(std::nullopt);
  parkedSheets.set({});
  panelWork.set({});
  scanBadges.set({});
  rejectedDraft.set({});
}

Awaitable<bool> AppModel::deleteAccount() { return deleteAccountOf(shared_from_this()); }

Awaitable<bool> AppModel::deleteAccountOf(std::shared_ptr<AppModel> model) {
  const std::optional<std::string> account = model->signedInAccount();
  if (!account) {
    model->tearDownLocalSession();
    co_return true;
  }
  const std::optional<bool> deleted = co_await bestEffort(invoked(model->auth.client(), "delete-account"));
  if (!deleted) {
    model->flashToast(std::string(deletionFailureText), deletionFailureSeconds);
    co_return false;
  }
  {
    const SigningOut running(*model);
    co_await model->auth.signOut();
  }
  // The account is gone, and with it whatever it still had to send.
  model->outbox.forget(*account);
  model->tearDownLocalSession();
  co_return true;
}

void AppModel::tearDownLocalSession() {
  endSessionWork();
  onboarding.setSession(false);
  resetLocalData();
  selectTab(AppTab::today);
}

void AppModel::resetLocalData() {
  UserNotificationCenter& notifications = UserNotificationCenter::current();
  notifications.removeAllPendingNotificationRequests();
  notifications.removeAllDeliveredNotifications();
  // Let run on its own: the wiped device's badge must clear even as the app quits.
  (void)Task::start(clearAppBadge());
  if (appleCal) {
    // Exporting nothing removes what the app put into the device calendar; the export is
    // the service's own work, which the settings put back below do not change.
    startTask(appleCal->exportItems({}));
    appleCal->setSettings(AppleCalendarSettings{});
    startTask(appleCal->reload());
  }
  wipeLocalData();

  schedule.setClasses({});
  schedule.overrides.setItems({});
  schedule.overrides.setEvents({});
  schedule.overrides.setRanges({});
  schedule.overrides.setTerm(Term{});
  exams.setItems({});
  exams.setUploadedIDs({});
  friends.syncSuppressed = true;
  friends.setState(FriendsState{});
  friends.syncSuppressed = false;
  friendDirectory().update({});
  FriendAvatarStore::shared().clear();
  meetups.setItems({});
  notifPrefs.setPrefs(NotificationPrefs{});
  meetupReminders.setLeads({});
  scanConsent.setDates({});
  sharedDefaults().remove("quorvel.scanconsent.v1");
  chat.clear();
  blocked.set({});
  menu.setDishes({});
  menu.setLoaded(false);
  card.clear();
  profile.reset();
  feed.setItems({});
  onboarding.setState(OnboardingState{});
  (settings.theme ? *settings.theme : Theme::shared()).setPref(ThemePref::system);
}

}  // namespace quorvel
