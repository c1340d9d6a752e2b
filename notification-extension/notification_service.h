#pragma once
// The notification service: turns a chat push into a message from its sender, with
// their name and photo, in the conversation of its meetup ("meetup-<id>"), and hands
// every other push, and every chat push it cannot turn, back as it arrived. The content
// goes back exactly once, whether the entry (at once), the chat task or the expiry
// warning comes first; one lock of the instance guards that hand-over.
//
//   NotificationService service;
//   service.didReceiveNotificationRequest(request, [](const NotificationContent& shown) { present(shown); });
//   service.serviceExtensionTimeWillExpire();   // the content as it arrived, unless already handed over

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/notifications/notification_service_extension.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class NotificationService final : public NotificationServiceExtension {
public:
  void didReceiveNotificationRequest(const NotificationRequest& request, ContentHandler contentHandler) override;
  void serviceExtensionTimeWillExpire() override;

  // The picture at `url`: the body of a 200 reply of fewer than 2,000,000 bytes, within
  // 8 seconds; none for every failure.
  static Awaitable<std::optional<std::string>> fetchAvatar(std::optional<std::string> url);

private:
  // The instance's fields, shared with the chat task, which may outlive the instance.
  struct Fields {
    std::mutex lock;
    ContentHandler handler;
    std::optional<NotificationContent> fallback;
    bool finished = false;
  };
  struct ChatPush;

  // The one hand-over of the instance; later calls hand over nothing.
  static void deliver(Fields& fields, const NotificationContent& content);
  static Awaitable<void> communicationTask(NotificationRequest request, ChatPush push,
                                           std::shared_ptr<Fields> instance);

  std::shared_ptr<Fields> fields = std::make_shared<Fields>();
};

}  // namespace quorvel
