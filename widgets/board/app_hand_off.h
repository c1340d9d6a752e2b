#pragma once
// A tap on a widget or a link in it opens the app of this home at a quorvel:// link: the
// running app takes it over its socket; with no app running the route waits as the
// pending route, which the app takes when it next shows.
//
//   openInApp("quorvel://today");

#include <string>

#include "platform/runtime/task.h"

namespace quorvel {

// Sends off the main queue; the returned task ends once the link was handed over.
Task openInApp(std::string url);
// After an intent that opens the app: the running app comes forward and takes the route
// the intent left; with none running, the route waits for it.
Awaitable<void> bringAppForward();

}  // namespace quorvel
