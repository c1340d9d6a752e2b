#pragma once
// The content of every window of the app: the root view, with the app model connected
// to what the outside world asks of it. When it first comes on screen it fills the
// application delegate's slots for this model (the chat on screen, the notification
// settings, the push token handler) and takes the route an intent or a widget left; that
// route is taken again whenever an intent of this process says it left one and at each
// return to the active phase, which also drains the queued widget actions and starts the
// comeback-reminder refresh. Above it, the desktop window's menu bar of the app's commands,
// whose keys the page passes on in every window.
//
//   WebHost host([&](ViewContext&) { return QuorvelWindow().environment<AppModelKey>(model.get()); }, settings);

#include <memory>
#include <string>

#include "app/model/app_model.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// Keeps the token in the model and, while signed in, registers it with the backend.
void handleDeviceToken(const std::weak_ptr<AppModel>& weakModel, const std::string& tokenHex);

// The window came to the front: the route an intent or widget left is taken, the queued
// widget actions are drained and the comeback reminder is planned again.
void sceneBecameActive(const std::weak_ptr<AppModel>& weakModel);

// Reads the app model from the environment.
View QuorvelWindow();

}  // namespace quorvel
