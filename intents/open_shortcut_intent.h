#pragma once
// "Open in Quorvel": runs one shortcut action by leaving its route as the pending route;
// the app opens at that place. Behind the Shortcuts widget's tiles and the controls.
//
//   co_await OpenShortcutIntent(WAction::presentCard).perform();   // "do/present-card"

#include <string_view>
#include <tuple>

#include "intents/w_action.h"
#include "platform/intents/intent_registry.h"

namespace quorvel {

struct OpenShortcutIntent {
  static constexpr std::string_view intentName = "OpenShortcutIntent";
  static IntentMetadata metadata();

  // A fresh intent opens the event-from-a-photo action.
  OpenShortcutIntent() = default;
  explicit OpenShortcutIntent(WAction action) { target.value = action; }

  IntentParameter<WAction> target{.name = "target", .title = "Shortcut", .value = WAction::scanEvent};
  auto parameters() { return std::tie(target); }

  Awaitable<void> perform() const;
};

}  // namespace quorvel
