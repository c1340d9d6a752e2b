#pragma once
// A picture of paths in a design box of its own, painted in the foreground style and
// scaled uniformly to fit the frame it is given (centred): fills and lines at an opacity,
// and cut-outs that erase, as destination-out blending does, what their compositing group
// drew before them, so whatever lies behind the picture shows through the holes.
//
//   Drawing ticket({24, 24});
//   ticket.layers = {DrawingLayer::group({
//       DrawingLayer::fill(Path({24, 24}).addRoundedRect({6.5, 8}, {11, 8}, 2)),
//       DrawingLayer::cutOut(Path({24, 24}).addEllipse({4.9, 10.4}, {3.2, 3.2})),
//   })};
//   views::DrawingView(ticket).foregroundStyle(accent)

#include <cstdint>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/ui/view/shape.h"
#include "platform/ui/view/view.h"

namespace quorvel {

enum class DrawingPaint : std::uint8_t { fill, stroke, cutOut, cutOutStroke, group };

struct DrawingLayer {
  DrawingPaint paint = DrawingPaint::fill;
  // In the drawing's box; none for a group.
  Path path{};
  // Of the foreground style, for a fill or a line.
  double opacity = 1;
  StrokeStyle stroke{};
  FillRule rule = FillRule::nonZero;
  // Degrees, clockwise on screen, about `pivot`: of the path, or of the whole group.
  double rotation = 0;
  Point pivot{};
  // A group's layers, bottom to top, composited into one layer before it is drawn.
  std::vector<DrawingLayer> layers{};

  static DrawingLayer fill(Path path, double opacity = 1, FillRule rule = FillRule::nonZero);
  static DrawingLayer line(Path path, StrokeStyle stroke, double opacity = 1);
  static DrawingLayer cutOut(Path path, FillRule rule = FillRule::nonZero);
  static DrawingLayer cutOutLine(Path path, StrokeStyle stroke);
  static DrawingLayer group(std::vector<DrawingLayer> layers);
  // Turns the layer `degrees` about `pivot`.
  DrawingLayer rotated(double degrees, Point pivot) &&;

  friend bool operator==(const DrawingLayer&, const DrawingLayer&) = default;
};

struct Drawing {
  Size box{1, 1};
  std::vector<DrawingLayer> layers{};
  friend bool operator==(const Drawing&, const Drawing&) = default;
};

namespace views {

// Fills the frame it is given; the picture keeps its box's proportions inside it.
View DrawingView(Drawing drawing);

}  // namespace views
}  // namespace quorvel
