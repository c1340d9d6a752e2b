#pragma once
// The shortcut tile and the invitation card the planning widgets draw, until the kit has
// its own: a rounded tile with the action's symbol in the accent and its short label
// under it, a link to the action's route; and a card of a symbol in a tinted circle, a
// title, a subtitle and, when not compact, a capsule that opens an action.
//
//   planning_kit::WActionTile(WAction::scanEvent, 46, /*label=*/true, 0.5)
//   planning_kit::WInvite("calendar", "Nothing planned", "Your next 7 days are clear.", WAction::scanEvent, "Event from a photo", false)

#include <optional>
#include <string>

#include "intents/w_action.h"
#include "platform/ui/view/views.h"

namespace quorvel::planning_kit {

// As wide as offered, the tile `size` square with a glyph `glyphShare` of it.
View WActionTile(WAction action, double size, bool label, double glyphShare);
// At the bottom leading corner of what it is offered; `symbol` names a system symbol.
View WInvite(std::string symbol, std::string title, std::string subtitle, std::optional<WAction> action,
             std::optional<std::string> actionText, bool compact);
// "quorvel://" and the action's route.
std::string actionURL(WAction action);

}  // namespace quorvel::planning_kit
