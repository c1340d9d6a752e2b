#pragma once
// The two lock-screen buttons: the student card launcher, a card glyph that opens the app
// on the card, and the shortcut, the glyph of the action it was set to that opens the app
// straight on that action. Neither shows data; each draws the same for every entry.
//
//   CardLockWidgetView{}.body()
//   LockShortcutView{.action = WAction::myCode}.body()      // opens "quorvel://do/my-code"

#include "intents/w_action.h"
#include "platform/ui/view/views.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct CardLockWidgetView {
  View body() const;
};

struct LockShortcutView {
  WAction action = WAction::scanEvent;
  View body() const;
};

// As the bundle draws them; the shortcut with the action its placement was set to.
View CardLockWidget(const QuorConfigEntry& entry, WidgetFamily family);
View LockShortcutWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
