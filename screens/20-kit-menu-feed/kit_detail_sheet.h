#pragma once
// The sheet of one Student Kit card: its photo header with a close button, the
// headline and summary, and its panel: why students use the partner or the guide's
// numbered steps, a "Worth knowing." note, the partner's link and the official source.
// It looks the card up in the whole catalogue, so a card the page hides still opens.
//
//   [](const AppSheet::Kit& kit) { return KitDetailSheet(kit.cardID); }

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View KitDetailSheet(std::string cardID);

}  // namespace quorvel
