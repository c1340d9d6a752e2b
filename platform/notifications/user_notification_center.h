#pragma once
// The stand-in of the platform's user-notification centre: pending local requests
// with calendar triggers, delivered notifications, the badge and the user's
// permission, kept in "notifications.json" of the container so they survive a
// restart. A request falls due at its trigger's minute: it moves to the delivered
// list and the delegate decides how it is presented; a banner is then shown in the
// page (`NotificationOverlay`) and, where a desktop session bus answers, as a desktop
// notification. Main queue only; in its work the file is written on the worker pool.
//
//   UserNotificationCenter& center = UserNotificationCenter::current();
//   center.delegate = &appDelegate;
//   co_await center.add(request);
//   center.removePendingNotificationRequests({"quorvel.comeback"});

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/notification_request.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "platform/runtime/latest_writes.h"
#include "platform/settings/permission_page.h"

namespace quorvel {

struct NotificationResponse {
  DeliveredNotification notification;
  // "default" for a tap on the notification itself.
  std::string actionIdentifier = "default";
};

class NotificationCenterDelegate {
public:
  virtual ~NotificationCenterDelegate() = default;
  // A notification arrives while the app runs; without a delegate it is not presented.
  virtual PresentationOptions willPresent(const DeliveredNotification& notification) = 0;
  // The user tapped a notification.
  virtual void didReceive(const NotificationResponse& response) = 0;
  // The user asked for the app's own notification settings, from a notification or not.
  virtual void openSettings(const std::optional<DeliveredNotification>& notification) = 0;
};

class UserNotificationCenter {
public:
  // Reads the stored state of `storeFile` (a missing or unreadable file starts empty);
  // requests that fell due while the app was not running are delivered right away.
  explicit UserNotificationCenter(std::filesystem::path storeFile);
  ~UserNotificationCenter();
  UserNotificationCenter(const UserNotificationCenter&) = delete;
  UserNotificationCenter& operator=(const UserNotificationCenter&) = delete;

  // The installed centre, else the process's own on the container's "notifications.json",
  // which reads its file when it is first asked for: a program asks as it starts, since in
  // the main queue's work the read would hold the page up.
  static UserNotificationCenter& current();
  // Makes `center` the current one; nullptr restores the process's own.
  static void install(UserNotificationCenter* center);

  NotificationCenterDelegate* delegate = nullptr;

  // Observed.
  AuthorizationStatus authorizationStatus() const { return status.get(); }
  // Stored; the prompt's answer, and tests.
  void setAuthorizationStatus(AuthorizationStatus newStatus);
  // While the status is not determined, asks the user through the page's prompt and
  // waits for the answer; afterwards answers at once. True when notifications are
  // authorized (provisional and ephemeral included).
  Awaitable<bool> requestAuthorization();
  // Observed: the page shows the prompt while this is true.
  bool isAskingForAuthorization() const { return asking.get(); }
  void answerAuthorizationPrompt(bool allow);

  // Observed, in the order they were added.
  const std::vector<NotificationRequest>& pendingNotificationRequests() const { return pending.get(); }
  // Replaces a pending request with the same identifier in its place, else appends.
  // Resumes on a later turn of the main queue, as the platform answers; throws when
  // the request cannot be stored (it is pending until the process ends all the same).
  Awaitable<void> add(NotificationRequest request);
  void removePendingNotificationRequests(const std::vector<std::string>& identifiers);
  void removeAllPendingNotificationRequests();

  // The newest `deliveredLimit` notifications are kept, as the system's list keeps only
  // its recent ones, so the history stays small in memory and in the stored file.
  static constexpr std::size_t deliveredLimit = 100;
  // Observed, oldest first.
  const std::vector<DeliveredNotification>& deliveredNotifications() const { return delivered.get(); }
  void removeAllDeliveredNotifications();

  int badgeCount() const { return badge.get(); }
  // A count below 0 is refused (std::invalid_argument).
  void setBadgeCount(int count);

  // A notification that arrives now, such as a push: delivered and presented at once.
  void deliver(NotificationRequest request);

  // The page surface: banners on screen, newest first, each hidden after a few seconds.
  const std::vector<DeliveredNotification>& banners() const { return shownBanners.get(); }
  void tapBanner(const std::string& identifier);
  void dismissBanner(const std::string& identifier);
  // The banner's "Notification Settings" item.
  void openSettings(const std::string& identifier);

  // The app's own page of the notification settings, where the system's settings app
  // has one: a panel in the page with the switch that allows notifications or stops
  // them. Observed.
  bool isShowingSettingsPage() const { return settingsPage.isShowing(); }
  void openSettingsPage() { settingsPage.open(); }
  void closeSettingsPage() { settingsPage.close(); }
  PermissionPage& permissionPage() { return settingsPage; }

private:
  struct Wait;
  // The state as it is now, written to the file by the work answered (false when it could not be).
  std::function<bool()> stateWriting() const;
  // Stores the state: on the worker pool from the main queue's work, else at once.
  void save() const;
  void load();
  void scheduleDue();
  void deliverDue();
  void present(const DeliveredNotification& notification);

  std::filesystem::path file;
  Observed<AuthorizationStatus> status{AuthorizationStatus::notDetermined};
  Observed<bool> asking{false};
  PermissionPage settingsPage;
  Observed<std::vector<NotificationRequest>> pending;
  // When each pending request falls due; requests added after their minute never do.
  std::vector<std::pair<std::string, Date>> dueDates;
  Observed<std::vector<DeliveredNotification>> delivered;
  Observed<int> badge{0};
  Observed<std::vector<DeliveredNotification>> shownBanners;
  std::unique_ptr<Wait> wait;
  mutable LatestWrites writes{"writing the notification centre"};
};

// Installs a centre on a file of its own for the lifetime of a test.
class ScopedNotificationCenter {
public:
  explicit ScopedNotificationCenter(const std::filesystem::path& storeFile) : center(storeFile) {
    UserNotificationCenter::install(&center);
  }
  ~ScopedNotificationCenter() { UserNotificationCenter::install(nullptr); }
  ScopedNotificationCenter(const ScopedNotificationCenter&) = delete;
  ScopedNotificationCenter& operator=(const ScopedNotificationCenter&) = delete;

  UserNotificationCenter* operator->() { return &center; }
  UserNotificationCenter& operator*() { return center; }

private:
  UserNotificationCenter center;
};

}  // namespace quorvel
