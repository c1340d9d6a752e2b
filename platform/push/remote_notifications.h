#pragma once
// The application's request for its remote-notification token. As on the platform, the
// answer comes back through the application delegate: the one the app installs gets the
// device token (`deviceToken`) on the main queue, once per request.
//
//   setRemoteNotificationsDelegate([&](const std::string& token) { model.pushToken.set(deviceTokenHex(token)); });
//   registerForRemoteNotifications();

#include <functional>
#include <string>

namespace quorvel {

// Replaces the delegate; an empty one drops the answers.
void setRemoteNotificationsDelegate(std::function<void(const std::string& token)> didRegister);

// Main queue; the delegate is called later, never from inside this call.
void registerForRemoteNotifications();

}  // namespace quorvel
