/*
 * Places a leading group, a title and an optional trailing group in one row. The arithmetic is a
 * function of plain widths, so it can be checked without a view. The layout's closure feeds it the
 * measured widths and turns the answer into slot positions.
 */
#include "screens/13-calendar/controls_and_title_layout.h"

#include <algorithm>

namespace quorvel {

ControlsAndTitlePlacement placeControlsAndTitle(double gap, double boundsWidth, double leadingWidth,
                                                std::optional<double> trailingWidth, double titleWidth) {
  const double trailing = trailingWidth.value_or(0);
  const double leftLimit = leadingWidth + gap;
  const double rightLimit = boundsWidth - trailing - (trailing > 0 ? gap : 0);
  // Groups that overlap leave no room: in a row of 300 with two groups of 200 and a gap of 16, the
  // limits are 216 and 84, so the title gets 0.
  const double available = std::max(0.0, rightLimit - leftLimit);
  // The title laid out in the room it has: a wider one shrinks or is cut to it.
  const double width = std::min(titleWidth, available);
  double centre = boundsWidth / 2;
  centre = std::max(centre, leftLimit + width / 2);
  // Applied last, so the trailing limit wins when the limits cross. For widths 600, 250, 60 and
  // title 120, the centre goes from 300 to 326 and the title starts at 266.
  centre = std::min(centre, rightLimit - width / 2);
  return {available, centre - width / 2};
}

View ControlsAndTitleLayout(double gap, Views children) {
  const std::size_t count = children.size();
  return views::MeasuredLayout(
      [gap, count](double width, const std::vector<Size>& sizes) {
        LayoutPlacement placement;
        placement.height = count == 0 ? 44 : 0;
        for (const Size& size : sizes) placement.height = std::max(placement.height, size.height);
        // The height is already set here, so an unplaced row still takes up its space.
        if (count < 2) return placement;
        const auto centred = [&](std::size_t index) { return (placement.height - sizes[index].height) / 2; };
        const std::optional<double> trailing = count >= 3 ? std::optional(sizes[2].width) : std::nullopt;
        const ControlsAndTitlePlacement title =
            placeControlsAndTitle(gap, width, sizes[0].width, trailing, sizes[1].width);
        placement.children.push_back({{0, centred(0)}});
        placement.children.push_back({{title.titleLeading, centred(1)}, title.available});
        if (trailing) placement.children.push_back({{width - *trailing, centred(2)}});
        return placement;
      },
      std::move(children));
}

}  // namespace quorvel
