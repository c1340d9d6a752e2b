/*
 * Builds the layers of a drawing and wraps a finished drawing as a shape view. Each factory sets
 * the paint kind and the fields that kind needs, leaving the rest at their defaults; designated
 * initialisers must follow the order of the members.
 */
#include "platform/ui/view/drawing.h"

#include <utility>

#include "platform/ui/view/views.h"

namespace quorvel {

DrawingLayer DrawingLayer::fill(Path path, double opacity, FillRule rule) {
  return {.paint = DrawingPaint::fill, .path = std::move(path), .opacity = opacity, .rule = rule};
}

DrawingLayer DrawingLayer::line(Path path, StrokeStyle stroke, double opacity) {
  return {.paint = DrawingPaint::stroke, .path = std::move(path), .opacity = opacity, .stroke = std::move(stroke)};
}

DrawingLayer DrawingLayer::cutOut(Path path, FillRule rule) {
  return {.paint = DrawingPaint::cutOut, .path = std::move(path), .rule = rule};
}

DrawingLayer DrawingLayer::cutOutLine(Path path, StrokeStyle stroke) {
  return {.paint = DrawingPaint::cutOutStroke, .path = std::move(path), .stroke = std::move(stroke)};
}

DrawingLayer DrawingLayer::group(std::vector<DrawingLayer> layers) {
  return {.paint = DrawingPaint::group, .layers = std::move(layers)};
}

// Callable only on a temporary or a moved layer, whose path and sublayers move on into the result.
DrawingLayer DrawingLayer::rotated(double degrees, Point center) && {
  rotation = degrees;
  // The parameter is not named pivot here, as that would hide the member.
  pivot = center;
  return std::move(*this);
}

namespace views {

View DrawingView(Drawing drawing) { return ShapeView(Shape::fromDrawing(std::move(drawing))); }

}  // namespace views
}  // namespace quorvel
