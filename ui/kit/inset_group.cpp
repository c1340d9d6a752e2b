/*
 * Widens the stack of rows before the card surface wraps it, so the fill and outline span the full
 * width.
 */
#include "ui/kit/inset_group.h"

#include "platform/ui/view/views.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

View InsetGroup(Views content) {
  View rows = views::VStack(0, HorizontalAlignment::center, std::move(content));
  rows.frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return cardSurface(std::move(rows), Theme::surfaceColor(), 20);
}

}  // namespace quorvel
