/*
 * Builds outlines as SVG path text and turns shapes into either a CSS corner radius or an SVG
 * outline. Path methods append commands to one string and return the path, so calls chain in
 * drawing order. Shape factories record a kind with its parameters, and nothing is drawn until
 * svgOutline is given a size. Custom paths and drawings are held through pointers to const data.
 */
#include "platform/ui/view/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/view/css_format.h"
#include "platform/ui/view/drawing.h"

namespace quorvel {

namespace {
std::string coordinates(Point point) { return cssNumber(point.x) + " " + cssNumber(point.y); }
}  // namespace

Path& Path::moveTo(Point point) {
  data += "M" + coordinates(point);
  current = point;
  return *this;
}

Path& Path::lineTo(Point point) {
  data += "L" + coordinates(point);
  current = point;
  return *this;
}

Path& Path::quadTo(Point control, Point end) {
  data += "Q" + coordinates(control) + " " + coordinates(end);
  current = end;
  return *this;
}

Path& Path::curveTo(Point control1, Point control2, Point end) {
  data += "C" + coordinates(control1) + " " + coordinates(control2) + " " + coordinates(end);
  current = end;
  return *this;
}

// Angles are in degrees from the right, and as y grows downwards they increase clockwise on
// screen: -90 is the top, 90 the bottom.
Path& Path::arc(Point center, double radius, double startDegrees, double endDegrees, bool clockwise) {
  auto pointAt = [&](double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return Point{center.x + radius * std::cos(radians), center.y + radius * std::sin(radians)};
  };
  double sweep = endDegrees - startDegrees;
  // Brings the sweep to the asked direction: 270 to 0 clockwise is -270, which becomes 90, and 0
  // to 90 anticlockwise becomes -270.
  if (clockwise && sweep < 0) sweep += 360;
  if (!clockwise && sweep > 0) sweep -= 360;
  const Point start = pointAt(startDegrees);
  // An arc continues the path with a line to its start; only an empty path begins with a move.
  data += (data.empty() ? "M" : "L") + coordinates(start);
  // SVG cannot draw a full circle in one arc, so a sweep of 360 is split in two.
  const int pieces = std::fabs(sweep) >= 359.999 ? 2 : 1;
  for (int piece = 1; piece <= pieces; ++piece) {
    const Point end = pointAt(startDegrees + sweep * piece / pieces);
    // Tells SVG which of two possible arcs to take: a sweep of 270 sets the flag, while the halves
    // of a full circle do not.
    const bool large = std::fabs(sweep / pieces) > 180;
    data += "A" + cssNumber(radius) + " " + cssNumber(radius) + " 0 " + (large ? "1" : "0") + " " +
            (sweep > 0 ? "1" : "0") + " " + coordinates(end);
    current = end;
  }
  return *this;
}

// Runs clockwise on screen for a positive size, as the rounded rectangle and ellipse do. Under the
// non-zero fill rule, nesting one inside another therefore leaves no hole.
Path& Path::addRect(Point origin, Size size) {
  moveTo(origin);
  lineTo({origin.x + size.width, origin.y});
  lineTo({origin.x + size.width, origin.y + size.height});
  lineTo({origin.x, origin.y + size.height});
  return close();
}

Path& Path::addRoundedRect(Point origin, Size size, double radius) {
  // Limits the radius to half the shorter side so corners never overlap: a 40 by 20 box asked for
  // 15 gets 10.
  const double r = std::min({radius, size.width / 2, size.height / 2});
  const double right = origin.x + size.width;
  const double bottom = origin.y + size.height;
  moveTo({origin.x + r, origin.y});
  lineTo({right - r, origin.y});
  // Begins where the top edge ended, so the line that arc() adds first has no length. The other
  // corners join their edges in the same way.
  arc({right - r, origin.y + r}, r, -90, 0);
  lineTo({right, bottom - r});
  arc({right - r, bottom - r}, r, 0, 90);
  lineTo({origin.x + r, bottom});
  arc({origin.x + r, bottom - r}, r, 90, 180);
  lineTo({origin.x, origin.y + r});
  arc({origin.x + r, origin.y + r}, r, 180, 270);
  return close();
}

Path& Path::addEllipse(Point origin, Size size) {
  const double rx = size.width / 2;
  const double ry = size.height / 2;
  const Point center{origin.x + rx, origin.y + ry};
  moveTo({center.x + rx, center.y});
  // Written directly because arc() takes a single radius. Two half turns are needed, as an SVG arc
  // that ends at its own start draws nothing.
  data += "A" + cssNumber(rx) + " " + cssNumber(ry) + " 0 1 1 " + coordinates({center.x - rx, center.y});
  // Ends at the point moveTo stored, so current needs no update.
  data += "A" + cssNumber(rx) + " " + cssNumber(ry) + " 0 1 1 " + coordinates({center.x + rx, center.y});
  return close();
}

Path& Path::close() {
  data += "Z";
  return *this;
}

Shape Shape::roundedRectangle(double radius) {
  Shape shape = ofKind(Kind::roundedRectangle);
  shape.cornerRadius = radius;
  return shape;
}

Shape Shape::unevenRoundedRectangle(double topLeading, double topTrailing, double bottomLeading,
                                    double bottomTrailing) {
  Shape shape;
  shape.kind = Kind::unevenRoundedRectangle;
  shape.topLeading = topLeading;
  shape.topTrailing = topTrailing;
  shape.bottomLeading = bottomLeading;
  shape.bottomTrailing = bottomTrailing;
  return shape;
}

Shape Shape::fromPath(Path path) {
  Shape shape;
  shape.kind = Kind::path;
  shape.path = std::make_shared<const Path>(std::move(path));
  return shape;
}

Shape Shape::fromDrawing(Drawing drawing) {
  Shape shape;
  shape.kind = Kind::drawing;
  shape.drawing = std::make_shared<const Drawing>(std::move(drawing));
  return shape;
}

// Paths and drawings compare by pointer first, which also covers both being null, and then by
// content. Two shapes built separately from equal paths are therefore equal.
bool operator==(const Shape& first, const Shape& second) {
  const bool samePath = first.path == second.path || (first.path && second.path && *first.path == *second.path);
  const bool sameDrawing =
      first.drawing == second.drawing || (first.drawing && second.drawing && *first.drawing == *second.drawing);
  return first.kind == second.kind && first.cornerRadius == second.cornerRadius &&
         first.topLeading == second.topLeading && first.topTrailing == second.topTrailing &&
         first.bottomLeading == second.bottomLeading && first.bottomTrailing == second.bottomTrailing && samePath &&
         sameDrawing;
}

std::string Shape::cssRadius() const {
  switch (kind) {
    case Kind::roundedRectangle: return cssPixels(cornerRadius);
    case Kind::unevenRoundedRectangle:
      // CSS goes clockwise from the top left, so the bottom trailing corner comes before the
      // bottom leading one, unlike in the factory's parameters.
      return cssPixels(topLeading) + " " + cssPixels(topTrailing) + " " + cssPixels(bottomTrailing) + " " +
             cssPixels(bottomLeading);
    // CSS scales down radii too large for the box, which leaves half circles at the ends.
    case Kind::capsule: return "9999px";
    case Kind::circle:
    case Kind::ellipse: return "50%";
    case Kind::rectangle:
    case Kind::path:
    // These give the same empty text as a plain rectangle, so the result alone does not tell a
    // caller which kind it has.
    case Kind::drawing: return {};
  }
  return {};
}

std::string Shape::svgOutline(Size size) const {
  Path outline(size);
  switch (kind) {
    case Kind::rectangle: outline.addRect({0, 0}, size); break;
    case Kind::roundedRectangle: outline.addRoundedRect({0, 0}, size, cornerRadius); break;
    case Kind::capsule: outline.addRoundedRect({0, 0}, size, std::min(size.width, size.height) / 2); break;
    case Kind::circle: {
      // The largest circle that fits, centred: in a 60 by 40 box the side is 40 and the circle
      // starts at x 10.
      const double side = std::min(size.width, size.height);
      outline.addEllipse({(size.width - side) / 2, (size.height - side) / 2}, {side, side});
      break;
    }
    case Kind::ellipse: outline.addEllipse({0, 0}, size); break;
    case Kind::unevenRoundedRectangle: {
      const double w = size.width, h = size.height;
      outline.moveTo({topLeading, 0}).lineTo({w - topTrailing, 0});
      // A zero radius skips the arc, and the two edges meet in a square corner.
      if (topTrailing > 0) outline.arc({w - topTrailing, topTrailing}, topTrailing, -90, 0);
      outline.lineTo({w, h - bottomTrailing});
      if (bottomTrailing > 0) outline.arc({w - bottomTrailing, h - bottomTrailing}, bottomTrailing, 0, 90);
      outline.lineTo({bottomLeading, h});
      if (bottomLeading > 0) outline.arc({bottomLeading, h - bottomLeading}, bottomLeading, 90, 180);
      outline.lineTo({0, topLeading});
      if (topLeading > 0) outline.arc({topLeading, topLeading}, topLeading, 180, 270);
      outline.close();
      break;
    }
    // Returned in the path's own coordinates, so the size passed in has no effect; a null path
    // gives empty text.
    case Kind::path: return path ? path->svgData() : std::string();
    case Kind::drawing: return {};
  }
  return outline.svgData();
}

}  // namespace quorvel
