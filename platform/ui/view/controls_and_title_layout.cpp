/*
 * Lays out a row of leading controls, a title and an optional trailing group, with the title
 * centred as far as its neighbours allow. The widths come from the page: geometry reports are
 * stored in the component's state, and a render that finds all the needed ones computes a
 * placement and passes it to the node in its payload.
 */
#include "platform/ui/view/controls_and_title_layout.h"

#include <algorithm>

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/view_node.h"
#include "platform/ui/view/views.h"

namespace quorvel {

ControlsAndTitlePlacement placeControlsAndTitle(double gap, double boundsWidth, double leadingWidth,
                                                std::optional<double> trailingWidth, double titleWidth) {
  const double trailing = trailingWidth.value_or(0);
  const double leftLimit = leadingWidth + gap;
  const double rightLimit = boundsWidth - trailing - (trailing > 0 ? gap : 0);
  double centre = boundsWidth / 2;
  centre = std::max(centre, leftLimit + titleWidth / 2);
  // Applied last, so the right limit wins when the title doesn't fit. With bounds 500, groups of
  // 100, gap 16 and a title of 400, the centre goes from 250 to 316 and then to 184, and the title
  // starts at -16.
  centre = std::min(centre, rightLimit - titleWidth / 2);
  return {std::max(0.0, rightLimit - leftLimit), centre - titleWidth / 2};
}

namespace {

// The sizes the page laid the row and its first three children out at; zero before the first report.
struct MeasuredRow {
  double bounds = 0;
  double parts[3] = {0, 0, 0};
  // Index 0 is the row and index n + 1 is child n. The flags tell a reported width of 0 from one
  // not yet reported.
  bool reported[4] = {false, false, false, false};
  friend bool operator==(const MeasuredRow&, const MeasuredRow&) = default;
};

}  // namespace

View ControlsAndTitleLayout(double gap, Views children) {
  using namespace views;
  return Component([gap, children = std::move(children)](ViewContext& context) {
    State<MeasuredRow> measured = context.state("measured", MeasuredRow{});
    const MeasuredRow& row = measured.get();
    auto payload = std::make_shared<ControlsAndTitlePayload>();
    payload->gap = gap;
    const bool placeable = children.size() >= 2 && row.reported[0] && row.reported[1] && row.reported[2] &&
                           (children.size() < 3 || row.reported[3]);
    if (placeable) {
      const std::optional<double> trailing = children.size() >= 3 ? std::optional(row.parts[2]) : std::nullopt;
      payload->placement = placeControlsAndTitle(gap, row.bounds, row.parts[0], trailing, row.parts[1]);
    }
    Views slots;
    for (std::size_t index = 0; index < children.size(); ++index) {
      View slot = VStack({children[index]});
      // Only the first three children affect the placement, and the arrays have no room for more.
      if (index < 3)
        slot.onGeometryChange([measured, index](Size size) {
          // Reads the state again instead of using the row seen at render time, so reports
          // arriving one after another don't erase each other's widths.
          MeasuredRow next = measured.get();
          next.parts[index] = size.width;
          next.reported[index + 1] = true;
          measured.set(next);
        });
      slots.push_back(std::move(slot));
    }
    auto node = std::make_shared<Node>();
    node->kind = NodeKind::controlsAndTitle;
    node->children = std::move(slots);
    node->payload = std::move(payload);
    View layout(std::move(node));
    layout.onGeometryChange([measured](Size size) {
      MeasuredRow next = measured.get();
      next.bounds = size.width;
      next.reported[0] = true;
      measured.set(next);
    });
    return layout;
  });
}

}  // namespace quorvel
