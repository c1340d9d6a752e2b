/*
 * Places title and controls in one row, pushed apart by the spacer.
 */
#include "ui/kit/mac_page_header.h"

#include "platform/ui/view/views.h"

namespace quorvel {

using namespace views;

View MacPageHeader(std::string title, View trailing) {
  View header = HStack(8, VerticalAlignment::center, {
      Text(std::move(title))
          .font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
          .tracking(-0.2)
          .accessibilityHeader(),
      Spacer(0),
      std::move(trailing),
  });
  // The frame precedes the padding, so the whole bar is at least 44 + 30 + 10 = 84 high.
  header.frame({.minHeight = 44}).padding(EdgeInsets{.top = 30, .leading = 20, .bottom = 10, .trailing = 20});
  return header;
}

}  // namespace quorvel
