#pragma once
// A small picture of a student card, in the foreground style: a faint outline of a card
// tilted and set back up and to the right, and a solid card in front, turned by
// `frontAngle` degrees (clockwise on screen), with a photo and two text lines punched
// through it. Sized from the smaller side of the frame it is given, centred in it.
//
//   CardGlyph(-9).frame({.width = 40, .height = 40})

#include "platform/graphics/geometry.h"
#include "platform/ui/view/drawing.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The picture for a frame of `size`, in points.
Drawing cardGlyphDrawing(double frontAngle, Size size);

namespace views {

View CardGlyph(double frontAngle);

}  // namespace views
}  // namespace quorvel
