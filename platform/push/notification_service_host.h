#pragma once
// The push layer's side of the notification service extension: a push marked
// "mutable-content" goes to a new instance of the extension's principal class, which
// has `timeLimitSeconds` to hand back the content to show. When the time is up the
// instance is warned, and what it hands back then is shown; an extension that answers
// nothing, or cannot be loaded, leaves the push as it came. Every push is shown once, in
// the order the pushes came: one the extension finished early waits for those before it
// (at most the time limit). Main queue only.
//
//   NotificationServiceHost::shared().process(pushNotificationRequest(id, payload),
//       [](NotificationRequest shown) { UserNotificationCenter::current().deliver(std::move(shown)); });

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/bundle/plug_in.h"
#include "platform/notifications/notification_request.h"

namespace quorvel {

class NotificationServiceHost {
public:
  // The time the extension has for one push, ours to choose: short enough that a
  // message still comes while it is news.
  static constexpr double timeLimitSeconds = 5;
  static constexpr const char* extensionFileName = "libquorvel_notifications.so";

  // Outlives the pushes it was given.
  explicit NotificationServiceHost(std::filesystem::path extensionURL) : extensionURL(std::move(extensionURL)) {}

  // The extension in the bundle's plug-ins folder.
  static NotificationServiceHost& shared();

  // `present` gets the request with the content to show, once, on the main queue: at
  // once for a push the extension does not change and nothing waits before.
  void process(NotificationRequest request, std::function<void(NotificationRequest shown)> present);

  // Pushes that have the content to show (the extension's answer, or the push as it came)
  // and wait for one that came before them: what a caller that must know the extension
  // has answered waits for, since the extension answers from a thread of its own.
  std::size_t readyAndWaiting() const;

private:
  struct Processing;
  // Null when the extension is missing or could not be loaded (logged once).
  PrincipalClass principalClass();
  void finish(const std::shared_ptr<Processing>& processing, const NotificationContent& content);
  // Shows the finished pushes at the front of the arrival order.
  void presentInOrder();

  std::filesystem::path extensionURL;
  std::optional<PlugInBundle> extension;
  // In arrival order, until shown.
  std::deque<std::shared_ptr<Processing>> arrived;
  bool loadFailed = false;
};

}  // namespace quorvel
