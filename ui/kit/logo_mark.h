#pragma once
// The logo inside the app: `LogoShape` is its line drawing, two open strokes of
// straight lines and quarter-round bends in a 306 × 300.48933 design box, fitted into
// whatever size it is asked for; `LogoMark` strokes it in the accent colour in a
// square, so the logo follows the user's accent and colour theme.
//
//   LogoMark(96)

#include "platform/ui/view/shape.h"
#include "platform/ui/view/views.h"

namespace quorvel {

struct LogoShape {
  static constexpr Size designBox{306, 300.48933};

  // The drawing scaled to fit `size` with its proportions kept, centred; the spare
  // room along the longer side is split equally.
  Path path(Size size) const;
};

View LogoMark(double size);

}  // namespace quorvel
