#pragma once
// Shapes: the platform's rectangles, circles and capsules, and custom paths drawn
// in a box of their own. A shape is a view (`Circle().fill(...)`) and also what a
// background, border or clip takes the outline of.
//
//   Path glyph({24, 24});
//   glyph.moveTo({4, 12}).lineTo({10, 18}).lineTo({20, 6});
//   Shape::path(glyph).stroke(accent, StrokeStyle{.width = 2, .cap = LineCap::round})

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"

namespace quorvel {

enum class FillRule : std::uint8_t { nonZero, evenOdd };
enum class LineCap : std::uint8_t { butt, round, square };
enum class LineJoin : std::uint8_t { miter, round, bevel };

struct StrokeStyle {
  double width = 1;
  LineCap cap = LineCap::butt;
  LineJoin join = LineJoin::miter;
  double miterLimit = 10;
  std::vector<double> dash{};
  double dashPhase = 0;
  friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// A path in its own coordinate box; the page scales the box to the view's frame.
class Path {
public:
  Path() = default;
  explicit Path(Size box) : box(box) {}

  Path& moveTo(Point point);
  Path& lineTo(Point point);
  Path& quadTo(Point control, Point end);
  Path& curveTo(Point control1, Point control2, Point end);
  // A circular arc; angles in degrees, 0 pointing right, growing clockwise on screen.
  Path& arc(Point center, double radius, double startDegrees, double endDegrees, bool clockwise = true);
  Path& addRect(Point origin, Size size);
  Path& addRoundedRect(Point origin, Size size, double radius);
  Path& addEllipse(Point origin, Size size);
  Path& close();

  Size boxSize() const { return box; }
  const std::string& svgData() const { return data; }
  friend bool operator==(const Path&, const Path&) = default;

private:
  Size box{1, 1};
  std::string data;
  Point current;
};

struct Drawing;

struct Shape {
  enum class Kind : std::uint8_t {
    rectangle,
    roundedRectangle,
    unevenRoundedRectangle,
    capsule,
    circle,
    ellipse,
    path,
    drawing
  };

  Kind kind = Kind::rectangle;
  // Corner radius of a rounded rectangle; the four radii of an uneven one.
  double cornerRadius = 0;
  double topLeading = 0, topTrailing = 0, bottomLeading = 0, bottomTrailing = 0;
  // Shared: shapes are copied with every node that uses one, paths are rarely needed.
  std::shared_ptr<const Path> path;
  // A whole picture of painted layers, which draws itself and outlines nothing.
  std::shared_ptr<const Drawing> drawing;
  friend bool operator==(const Shape& first, const Shape& second);

  static Shape rectangle() { return {}; }
  static Shape roundedRectangle(double radius);
  static Shape unevenRoundedRectangle(double topLeading, double topTrailing, double bottomLeading,
                                      double bottomTrailing);
  static Shape capsule() { return ofKind(Kind::capsule); }
  static Shape circle() { return ofKind(Kind::circle); }
  static Shape ellipse() { return ofKind(Kind::ellipse); }
  static Shape fromPath(Path path);
  static Shape fromDrawing(Drawing drawing);

  static Shape ofKind(Kind kind) {
    Shape shape;
    shape.kind = kind;
    return shape;
  }

  // CSS border-radius for the box shapes ("50%" for a circle); empty for a rectangle or path.
  std::string cssRadius() const;
  // The outline as an SVG path in a width × height box.
  std::string svgOutline(Size size) const;
};

}  // namespace quorvel
