#pragma once
// What the platform delivers outside the view tree: the end of launch, the push device
// token, notifications in the foreground, taps on notifications and the request for the
// app's own notification settings. The delegate cannot reach the app model: it talks to
// the app through four static slots that the window content fills once it runs. A token
// or a tapped route that comes before its slot is filled waits in a one-value buffer
// (the latest wins) and is handed over, once, when the slot is filled. Main queue only.
//
//   AppDelegate delegate;
//   delegate.didFinishLaunching();
//   AppDelegate::setOnRoute([&](const NotificationRoute& route) { model.openNotificationRoute(route); });

#include <functional>
#include <optional>
#include <string>

#include "platform/notifications/user_notification_center.h"
#include "services/notifications/notification_route.h"

namespace quorvel {

class AppDelegate final : public NotificationCenterDelegate {
public:
  // Whether the chat of that meetup is on screen; no buffer.
  static inline std::function<bool(const std::string& meetupID)> isChatOpen;
  // Opens the place where the user manages the app's notifications; no buffer.
  static inline std::function<void()> onOpenSettings;
  // Fill a slot, then hand it what waited for it.
  static void setOnDeviceToken(std::function<void(const std::string& tokenHex)> handler);
  static void setOnRoute(std::function<void(const NotificationRoute&)> handler);
  static const std::optional<std::string>& pendingToken() { return bufferedToken; }
  static const std::optional<NotificationRoute>& pendingRoute() { return bufferedRoute; }

  // Makes this delegate the delegate of the current notification centre, then loads the
  // menu-bar plug-in.
  void didFinishLaunching();
  void didRegisterForRemoteNotifications(const std::string& tokenHex);

  // Nothing for the chat on screen; banner, list and sound for everything else.
  PresentationOptions willPresent(const DeliveredNotification& notification) override;
  void didReceive(const NotificationResponse& response) override;
  void openSettings(const std::optional<DeliveredNotification>& notification) override;

private:
  static inline std::function<void(const std::string&)> onDeviceToken;
  static inline std::function<void(const NotificationRoute&)> onRoute;
  static inline std::optional<std::string> bufferedToken;
  static inline std::optional<NotificationRoute> bufferedRoute;
};

}  // namespace quorvel
