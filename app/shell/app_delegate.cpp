/*
 * Passes platform callbacks on to handlers the app installs, whichever of the two comes first.
 * Device tokens and tapped routes share one path: deliverOrBuffer calls the slot or parks the
 * value, and fillSlot later hands a parked value over. The foreground and settings callbacks park
 * nothing, so an empty slot there means the full presentation or a dropped request.
 */
#include "app/shell/app_delegate.h"

#include "app/shell/menu_bar_item.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

// Stores the handler, then delivers what waited, clearing the buffer first so it is delivered once.
template <class Value>
void fillSlot(std::function<void(const Value&)>& slot, std::function<void(const Value&)> handler,
              std::optional<Value>& buffer) {
  assertOnMainQueue();
  slot = std::move(handler);
  // An empty handler clears the slot but leaves a waiting value in place for the next real
  // handler.
  if (!buffer || !slot) return;
  const Value waiting = std::move(*buffer);
  buffer.reset();
  slot(waiting);
}

template <class Value>
void deliverOrBuffer(const std::function<void(const Value&)>& slot, Value value, std::optional<Value>& buffer) {
  assertOnMainQueue();
  if (slot) slot(value);
  else buffer = std::move(value);
}

}  // namespace

void AppDelegate::setOnDeviceToken(std::function<void(const std::string&)> handler) {
  fillSlot(onDeviceToken, std::move(handler), bufferedToken);
}

void AppDelegate::setOnRoute(std::function<void(const NotificationRoute&)> handler) {
  fillSlot(onRoute, std::move(handler), bufferedRoute);
}

void AppDelegate::didFinishLaunching() {
  UserNotificationCenter::current().delegate = this;
  assertOnMainQueue();
  MenuBarItem::shared().install();
}

void AppDelegate::didRegisterForRemoteNotifications(const std::string& tokenHex) {
  deliverOrBuffer(onDeviceToken, tokenHex, bufferedToken);
}

PresentationOptions AppDelegate::willPresent(const DeliveredNotification& notification) {
  const std::optional<NotificationRoute> route = parseNotificationRoute(notification.request.content.userInfo);
  // Calling an empty std::function throws, so the slot is tested before it is asked.
  if (route && isChatOpen)
    if (const auto* chat = std::get_if<NotificationRoute::Chat>(&route->destination);
        chat && isChatOpen(chat->meetupID))
      return {};
  return {PresentationOptions::banner | PresentationOptions::list | PresentationOptions::sound};
}

void AppDelegate::didReceive(const NotificationResponse& response) {
  // A tap whose payload yields no route is dropped and leaves an already buffered route untouched.
  if (std::optional<NotificationRoute> route = parseNotificationRoute(response.notification.request.content.userInfo))
    deliverOrBuffer(onRoute, std::move(*route), bufferedRoute);
}

void AppDelegate::openSettings(const std::optional<DeliveredNotification>&) {
  // The slot is read when the posted block runs, so a handler set in the meantime still gets the
  // request.
  MainQueue::shared().post([] {
    if (onOpenSettings) onOpenSettings();
  });
}

}  // namespace quorvel
