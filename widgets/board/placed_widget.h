#pragma once
// One placed widget as the board draws it: its current entry at its family's size, in
// the board's rendering mode, clipped to the family's shape, with its name and the
// buttons to inspect or remove it under it.
//
//   PlacedWidget(board, placement)

#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_center.h"
#include "widgets/board/widget_board.h"

namespace quorvel {

View PlacedWidget(WidgetBoard& board, const WidgetInfo& placement);
// The short name of a family on the board: "Small", "Circular", …
const char* familyTitle(WidgetFamily family);

}  // namespace quorvel
