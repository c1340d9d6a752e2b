#pragma once
// The app's side of the host's intent route: another program of the user (the widget
// board, `quorvel-widgets intent …`) has an intent that may run in the app's process
// performed here, where the app model handles its widget action at once. The body is a
// JSON object of parameter texts.
//
//   WebHostSettings{.performIntent = performIntentInApp};

#include <optional>
#include <string>

#include "platform/runtime/awaitable.h"

namespace quorvel {

// None when the intent ran, else why it was refused.
Awaitable<std::optional<std::string>> performIntentInApp(std::string name, std::string body);

}  // namespace quorvel
