#include "app/model/app_model.h"

#include "model/friend_directory.h"
#include "model/term.h"
#include "model/shared_storage.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/runtime/best_effort.h"
#include "services/calendar/apple_calendar_service.h"
#include "services/friends/friend_avatar_store.h"
#include "services/notifications/reminder_scheduling.h"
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

void AppModel::signOut() {
  const std::optional<std::string> token = pushToken.get();
  ++signOutsRunning;
  stopLiveUpdates();
  onboarding.setSession(false);
  selectTab(AppTab::today);
  // The interface is back at onboarding at once; the backend hears of it shortly after.
  Task::start(signOutBackend(token));
}

Awaitable<void> AppModel::signOutBackend(std::optional<std::string> token) {
  return signOutBackendOf(shared_from_this(), std::move(token));
}

Awaitable<void> AppModel::signOutBackendOf(std::shared_ptr<AppModel> model, std::optional<std::string> token) {
  // Counted down however the task ends, a cancellation included.
  struct Running {
    AppModel& model;
    ~Running() { --model.signOutsRunning; }
  } running{*model};
  if (token) co_await bestEffort(model->auth.unregisterDevice(*token));
  co_await model->auth.signOut();
}

Awaitable<bool> AppModel::deleteAccount() { return deleteAccountOf(shared_from_this()); }

Awaitable<bool> AppModel::deleteAccountOf(std::shared_ptr<AppModel> model) {
  if (!model->auth.userID().get()) {
    model->tearDownLocalSession();
    co_return true;
  }
  const std::optional<bool> deleted = co_await bestEffort(invoked(model->auth.client(), "delete-account"));
  if (!deleted) {
    model->flashToast(std::string(deletionFailureText), deletionFailureSeconds);
    co_return false;
  }
  co_await model->auth.signOut();
  model->tearDownLocalSession();
  co_return true;
}

void AppModel::tearDownLocalSession() {
  ++signOutsRunning;
  stopLiveUpdates();
  onboarding.setSession(false);
  resetLocalData();
  selectTab(AppTab::today);
}

void AppModel::resetLocalData() {
  UserNotificationCenter& notifications = UserNotificationCenter::current();
  notifications.removeAllPendingNotificationRequests();
  notifications.removeAllDeliveredNotifications();
  Task::start(clearAppBadge());
  if (appleCal) {
    // Exporting nothing removes what the app put into the device calendar.
    appleCal->exportItems({});
    appleCal->setSettings(AppleCalendarSettings{});
    appleCal->reload();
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
  FriendDirectory::shared().update({});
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
