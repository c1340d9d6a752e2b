#pragma once
// The one look of the app's cards: a rounded panel (continuous corners) filled with
// `fill`, outlined by a 1 pt line of the theme's border colour that lies wholly inside
// the edge, with the content, fill and outline clipped to the outline. It adds no
// padding or frame: the content comes laid out.
//
//   cardSurface(VStack(0, HorizontalAlignment::leading, rows), Theme::surfaceColor(), 20)

#include "platform/ui/view/view.h"

namespace quorvel {

View cardSurface(View content, DynamicColor fill, double radius);

}  // namespace quorvel
