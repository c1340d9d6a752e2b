#pragma once
// The drawn student card of the Student ID widget, in the proportions of an identity
// card (85.6 by 54): a dark header band with the title, a grey portrait placeholder, the
// holder's name and number (always blurred) under their labels, a chip, bars and a seal
// over fine line patterns, a sheen and a soft shadow. Lengths and font sizes follow the
// card's width and height; radii, line widths, tracking, blurs and shadows are fixed.
// In the tinted rendering modes the gradients, patterns, sheen and shadows go and the
// surfaces become faint washes of the text colour. The accent draws only the ellipses and
// the rule under the band, which alone takes the accented tint.
//
//   WStudentCard("Maria Garcia", "20231234")

#include <string>

#include "platform/graphics/geometry.h"
#include "platform/ui/view/view.h"

namespace quorvel {

inline constexpr double studentCardRatio = 85.6 / 54;

// The largest card of that ratio inside `space`.
Size studentCardSize(Size space);

// Both texts are drawn as given, an empty one as an empty line.
View WStudentCard(std::string name, std::string number);

}  // namespace quorvel
