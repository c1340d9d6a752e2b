/*
 * Supplies the intent's metadata and its action, which looks up the chosen target's route, stores
 * it and finishes without awaiting anything.
 */
#include "intents/open_shortcut_intent.h"

#include <string>

#include "services/widgetbridge/pending_route.h"

namespace quorvel {

IntentMetadata OpenShortcutIntent::metadata() {
  return {.title = "Open in Quorvel", .discoverability = Discoverability::hidden, .opensApp = OpensApp::opensApp};
}

Awaitable<void> OpenShortcutIntent::perform() const {
  writePendingRoute(std::string(route(target.value)));
  co_return;
}

}  // namespace quorvel
