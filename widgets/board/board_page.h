#pragma once
// The board page, our stand-in for the places widgets live: the home screen of placed
// widgets, the lock screen's row of accessories, the control centre (system version 26
// and later), the gallery that adds and removes each kind in each family, the rendering
// mode and an inspector of the planned entries of one widget.
//
//   WebHost host([&board](ViewContext& context) { return BoardPage(board, context.environment().windowSize.width); },
//   {...});

#include "platform/ui/view/view.h"
#include "widgets/board/widget_board.h"

namespace quorvel {

// `windowWidth`: the page's width, which decides its margins.
View BoardPage(WidgetBoard& board, double windowWidth);

}  // namespace quorvel
