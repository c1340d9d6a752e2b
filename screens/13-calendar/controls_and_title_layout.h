#pragma once
// A row that pins a leading group of controls to the leading edge and a trailing
// group to the trailing edge, and centres the title between them while keeping
// `gap` clear on both sides of it; the calendar header places its three parts in it.
// It is a measured layout: the page reports the sizes it laid the parts out at, and
// until then the parts wrap in a row.
//
//   ControlsAndTitleLayout(16, {controls, Text(title), newEventButton})

#include <optional>

#include "platform/ui/view/views.h"

namespace quorvel {

struct ControlsAndTitlePlacement {
  // The width the title is offered.
  double available = 0;
  // Where the title's leading edge goes, from the row's leading edge.
  double titleLeading = 0;
  friend bool operator==(const ControlsAndTitlePlacement&, const ControlsAndTitlePlacement&) = default;
};

// Places a title whose ideal width is `titleWidth` in a row `boundsWidth` wide whose leading
// group is `leadingWidth` wide and whose trailing group, if any, `trailingWidth`; the title is
// laid out in the width between the groups, so one wider than that fills it.
ControlsAndTitlePlacement placeControlsAndTitle(double gap, double boundsWidth, double leadingWidth,
                                                std::optional<double> trailingWidth, double titleWidth);

// Children in order: leading group, title, trailing group (optional), each centred on the
// row's height. Children after the third count for the row's height but are not shown;
// with fewer than two children none is; with none the row is 44 high.
View ControlsAndTitleLayout(double gap, Views children);

}  // namespace quorvel
