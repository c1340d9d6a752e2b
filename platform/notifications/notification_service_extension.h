#pragma once
// The principal class of a notification service extension, as the push layer sees it:
// it gets each push that may be changed before it is shown, with a content handler
// that takes the content to show, and a warning when its time is up. The push layer
// makes one instance per push and keeps it until the content came back.
//
//   extern "C" std::unique_ptr<quorvel::PlugInObject> quorvel_principal_class() {
//     return std::make_unique<NotificationService>();
//   }

#include <functional>

#include "platform/bundle/plug_in.h"
#include "platform/notifications/notification_request.h"

namespace quorvel {

// May be called on any thread; the push layer takes the first call only.
using ContentHandler = std::function<void(const NotificationContent& content)>;

class NotificationServiceExtension : public PlugInObject {
public:
  // Returns at once; the content goes to `contentHandler` then or later.
  virtual void didReceiveNotificationRequest(const NotificationRequest& request, ContentHandler contentHandler) = 0;
  // The time allowed is up: the extension hands over what it has at once.
  virtual void serviceExtensionTimeWillExpire() = 0;
};

}  // namespace quorvel
