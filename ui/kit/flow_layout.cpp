#include "ui/kit/flow_layout.h"

#include <algorithm>

#include "platform/ui/view/views.h"

namespace quorvel {

FlowLayout::Arrangement FlowLayout::arrange(const std::vector<Size>& subviews, double maxWidth) const {
  Arrangement arrangement;
  arrangement.origins.reserve(subviews.size());
  double x = 0;
  double y = 0;
  double rowHeight = 0;
  for (const Size& size : subviews) {
    if (x > 0 && x + size.width > maxWidth) {
      y += rowHeight + spacing;
      x = 0;
      rowHeight = 0;
    }
    arrangement.origins.push_back({x, y});
    x += size.width + spacing;
    rowHeight = std::max(rowHeight, size.height);
    arrangement.width = std::max(arrangement.width, x - spacing);
  }
  arrangement.height = y + rowHeight;
  return arrangement;
}

View FlowLayout::operator()(Views children) const {
  return views::MeasuredLayout(
      [layout = *this](double width, const std::vector<Size>& sizes) {
        const Arrangement arrangement = layout.arrange(sizes, width);
        LayoutPlacement placement;
        for (const Point& origin : arrangement.origins) placement.children.push_back({origin});
        placement.height = arrangement.height;
        return placement;
      },
      std::move(children));
}

}  // namespace quorvel
