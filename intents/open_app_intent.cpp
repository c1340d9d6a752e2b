/*
 * Writes the raw value of the chosen destination as the pending route, so renaming that raw value
 * also changes the route.
 */
#include "intents/open_app_intent.h"

#include <string>

#include "services/widgetbridge/pending_route.h"

namespace quorvel {

IntentMetadata OpenAppIntent::metadata() {
  return {.title = "Open Quorvel", .discoverability = Discoverability::discoverable, .opensApp = OpensApp::opensApp};
}

Awaitable<void> OpenAppIntent::perform() const {
  writePendingRoute(std::string(rawValue(target.value)));
  co_return;
}

}  // namespace quorvel
