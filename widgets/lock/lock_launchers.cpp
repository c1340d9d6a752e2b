/*
 * Draws each button as an accentable glyph over the accessory background and wraps it in
 * LockAccessory with its deep link.
 */
#include "widgets/lock/lock_launchers.h"

#include "intents/shortcut_configurations.h"
#include "platform/ui/view/widget_views.h"
#include "widgets/glyphs/card_glyph.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/lock/lock_accessory.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

View CardLockWidgetView::body() const {
  return LockAccessory(ZStack({AccessoryWidgetBackground(), CardGlyph(-9).padding(5).widgetAccentable()}),
                       "quorvel://card");
}

// The glyph and the route both come from action, so picture and destination cannot drift apart.
View LockShortcutView::body() const {
  View glyph = QuorGlyph(glyphKind(action), 1.9).padding(13).widgetAccentable();
  return LockAccessory(ZStack({AccessoryWidgetBackground(), std::move(glyph)}),
                       "quorvel://" + std::string(route(action)));
}

View CardLockWidget(const QuorConfigEntry&, WidgetFamily) { return CardLockWidgetView{}.body(); }

View LockShortcutWidget(const QuorConfigEntry& entry, WidgetFamily) {
  // The action is read from the entry's config text: {"action":"myCode"} leads to do/my-code.
  return LockShortcutView{.action = configurationOf<LockShortcutConfig>(entry.config).action.value}.body();
}

}  // namespace quorvel
