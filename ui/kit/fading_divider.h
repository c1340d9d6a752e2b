#pragma once
// A vertical hairline of the border colour whose ends fade out, between columns that
// stand side by side. It takes the height its container offers, draws nothing in the
// first and last 16 pt, and fades in and out within the outer 14 % at each end.
// Assistive technologies do not see it.
//
//   HStack(0, VerticalAlignment::top, {friendsColumn, FadingDivider(), chatColumn})

#include "platform/ui/view/view.h"

namespace quorvel {

View FadingDivider();

}  // namespace quorvel
