#include "widgets/glyphs/card_glyph.h"

#include <algorithm>

#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

// A rounded rectangle of `size` centred on `center`.
Path centredRoundedRect(Size box, Point center, Size size, double radius) {
  return Path(box).addRoundedRect({center.x - size.width / 2, center.y - size.height / 2}, size, radius);
}

}  // namespace

Drawing cardGlyphDrawing(double frontAngle, Size size) {
  const double s = std::min(size.width, size.height);
  const double cw = 0.56 * s, ch = cw * 54 / 85.6, r = 0.15 * cw, g = 0.045 * s;
  const Point c{size.width / 2, size.height / 2};
  const Point back{c.x + 0.08 * s, c.y - 0.105 * s};
  const Point front{c.x - 0.04 * s, c.y + 0.065 * s};
  const double outline = std::max(0.03 * s, 1.0);

  // The outline lies inside the card's edge: its path runs half a line inside.
  DrawingLayer backCard =
      DrawingLayer::line(centredRoundedRect(size, back, {cw - outline, ch - outline}, std::max(0.0, r - outline / 2)),
                         {.width = outline, .cap = LineCap::butt, .join = LineJoin::miter, .miterLimit = 10}, 0.6);
  backCard = std::move(backCard).rotated(14, back);
  // The mask of the outline: opaque over the s × s square, cleared around the front card.
  Path outsideSquare(size);
  outsideSquare.addRect({-size.width, -size.height}, {3 * size.width, 3 * size.height})
      .addRect({c.x - s / 2, c.y - s / 2}, {s, s});
  DrawingLayer silhouette =
      DrawingLayer::cutOut(centredRoundedRect(size, front, {cw + 2 * g, ch + 2 * g}, r + g)).rotated(frontAngle, front);

  // The front card's holes, placed from its top-left corner.
  const Point corner{front.x - cw / 2, front.y - ch / 2};
  const auto hole = [&](double width, double height, double radius, double x, double y) {
    return DrawingLayer::cutOut(centredRoundedRect(size, {corner.x + x, corner.y + y}, {width, height}, radius));
  };
  const double lineHeight = 0.085 * ch;
  DrawingLayer frontCard = DrawingLayer::group({
      DrawingLayer::fill(centredRoundedRect(size, front, {cw, ch}, r)),
      hole(0.2 * cw, 0.25 * ch, 0.04 * cw, 0.25 * cw, 0.31 * ch),
      hole(0.5 * cw, lineHeight, lineHeight / 2, 0.4 * cw, 0.66 * ch),
      hole(0.28 * cw, lineHeight, lineHeight / 2, 0.29 * cw, 0.83 * ch),
  });
  frontCard = std::move(frontCard).rotated(frontAngle, front);

  return {
      .box = size,
      .layers = {
          DrawingLayer::group({std::move(backCard), DrawingLayer::cutOut(std::move(outsideSquare), FillRule::evenOdd),
                               std::move(silhouette)}),
          std::move(frontCard),
      }};
}

namespace views {

View CardGlyph(double frontAngle) {
  return GeometryReader([frontAngle](Size size) { return DrawingView(cardGlyphDrawing(frontAngle, size)); });
}

}  // namespace views
}  // namespace quorvel
