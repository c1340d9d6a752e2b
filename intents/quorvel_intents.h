#pragma once
// Every intent of the app and the widget program, added to the process's registry once
// at start, in one order: the open intents, the interactive ones, then the widget
// configurations.
//
//   registerQuorvelIntents();
//   IntentRegistry::shared().find("OpenShortcutIntent");

namespace quorvel {

void registerQuorvelIntents();

}  // namespace quorvel
