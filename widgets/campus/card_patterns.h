#pragma once
// The decorations of the drawn student card: a band of wavy security lines, concentric
// ellipses, a fixed bar pattern, a gold contact chip and an iridescent seal. They carry
// no card data: each is drawn from the size it is given and, for the chip and the seal,
// the widget's rendering mode. The card chooses their frames and, for the three paths,
// the colour and whether they are stroked (lines, ellipses) or filled (bars).
//
//   ShapeView(Shape::fromPath(guillochePath(size))).stroke(lines, StrokeStyle{.width = 0.35})
//   CardChip().frame({.width = 0.13 * width, .height = 0.10 * width})

#include <array>

#include "platform/graphics/geometry.h"
#include "platform/ui/view/shape.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The bar pattern's module widths, bars and gaps taking turns from a bar: 45 modules.
inline constexpr std::array<int, 27> barcodeModules = {1, 2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2, 1,
                                                       3, 2, 1, 1, 2, 3, 1, 2, 1, 1, 3, 1, 2};

// Sixteen sine lines across `size`, from 0.18 of its height down in steps of 0.055, each a
// point every 2 across; a size without width draws only where each line starts.
Path guillochePath(Size size);
// Twelve ellipses about `center` (in the size's own coordinates), radii 1.25 r by r for
// r = 0.022 × width × k; not clipped to the size.
Path rosettePath(Size size, Point center);
// The fourteen bars of the pattern, each 85 % of its module, as tall as the size.
Path barcodePath(Size size);

namespace views {

// Fills what it is offered; its gold is kept in full colour, faint washes of the text
// colour in the tinted modes, the lines and rim always gold.
View CardChip();
// Three circles inscribed in its frame; at 0.3 opacity in the tinted modes.
View CardHologram();

}  // namespace views
}  // namespace quorvel
