/*
 * Fills a rectangle with the theme's border colour, fixes its height and pads its leading side.
 */
#include "ui/kit/row_divider.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

View RowDivider(double inset) {
  View line = views::Rectangle().fill(Theme::borderColor());
  line.frame({.height = 1}).padding(Edges::leading, inset);
  return line;
}

}  // namespace quorvel
