#include "ui/kit/logo_mark.h"

#include <algorithm>

#include "ui/theme/theme.h"

namespace quorvel {

namespace {

// The control distance that makes a cubic curve a quarter circle.
constexpr double quarter = 0.5523;

}  // namespace

Path LogoShape::path(Size size) const {
  const double scale = std::min(size.width / designBox.width, size.height / designBox.height);
  const auto at = [&](double x, double y) {
    return Point{x * scale + size.width / 2 - designBox.width / 2 * scale,
                 y * scale + size.height / 2 - designBox.height / 2 * scale};
  };
  const double bottom = designBox.height;
  const double radius = 70;
  const double bend = radius * quarter;
  Path path(size);
  // A rounded frame, open at its lower right corner...
  path.moveTo(at(196, bottom))
      .lineTo(at(radius, bottom))
      .curveTo(at(radius - bend, bottom), at(0, bottom - radius + bend), at(0, bottom - radius))
      .lineTo(at(0, radius))
      .curveTo(at(0, radius - bend), at(radius - bend, 0), at(radius, 0))
      .lineTo(at(designBox.width - radius, 0))
      .curveTo(at(designBox.width - radius + bend, 0), at(designBox.width, radius - bend), at(designBox.width, radius))
      .lineTo(at(designBox.width, 150));
  // ...and the stroke that leaves through it, bending down to the bottom edge.
  path.moveTo(at(136, 176))
      .lineTo(at(216, 176))
      .curveTo(at(216 + bend, 176), at(286, 246 - bend), at(286, 246))
      .lineTo(at(286, bottom));
  return path;
}

View LogoMark(double size) {
  const double drawn = size * 0.8;
  // The drawing keeps a tenth of the side free all round, where the round caps reach.
  return views::ShapeView(Shape::fromPath(LogoShape().path({drawn, drawn})))
      .stroke(Theme::shared().accentColor(),
              StrokeStyle{.width = size * 28 / 334, .cap = LineCap::round, .join = LineJoin::round, .miterLimit = 10})
      .frame({.width = drawn, .height = drawn})
      .frame({.width = size, .height = size})
      .accessibilityLabel("Quorvel");
}

}  // namespace quorvel
