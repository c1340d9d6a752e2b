#pragma once
// The device side of the backend's push relay, which stands in for the platform's
// push service: a WebSocket to "/push/v1/device" of the service, joined with the
// device token. Every push the relay sends, those queued while the device was away
// first, goes to `onPush` as its notification payload (the "aps" dictionary and the
// app's keys), which the app presents through the notification centre.
//
//   co_await receivePushes("ws://127.0.0.1:54321/push/v1/device", key, deviceTokenHex(deviceToken()),
//                          [](const nlohmann::json& payload) { center.deliver(pushNotificationRequest(id, payload));
//                          });

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/foundation/json.h"
#include "platform/notifications/notification_request.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

// The relay does not know the token: it was never registered, or was unregistered.
struct PushTokenRefused : std::runtime_error {
  PushTokenRefused() : std::runtime_error("the push relay does not know this device token") {}
};

struct PushCallbacks {
  // Once the relay accepted the token.
  std::function<void()> onJoined{};
  // One push: its relay id and notification payload.
  std::function<void(const std::string& id, const nlohmann::json& payload)> onPush{};
};

// The relay's address for a service address: "http" becomes "ws", "https" "wss".
std::string pushRelayURL(const std::string& serviceURL);

// Connects, joins and hands on pushes until the relay closes the connection (then it
// returns) or the task is cancelled. Throws `PushTokenRefused`, or `TransportError`
// when the relay cannot be reached.
Awaitable<void> receivePushes(std::string relayURL, std::string apiKey, std::string tokenHex, PushCallbacks callbacks);

// The notification that shows a push ("push." and its id): the alert's title, subtitle
// and body (an alert that is a plain text is the body),
// the default sound when the push names one, its thread, and the whole payload as
// user info, where the app reads "kind" and the ids back.
NotificationRequest pushNotificationRequest(const std::string& id, const nlohmann::json& payload);

}  // namespace quorvel
