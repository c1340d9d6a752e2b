/*
 * Builds the outline of a rounded rectangle and finds the point at a fraction of its length. Both
 * take their numbers from boundsOf and visit the pieces in the same order, so a computed point
 * lies on the drawn line. path subtracts the rectangle's origin from its coordinates, while point
 * leaves it in.
 */
#include "widgets/planning/frame_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

struct TrackBounds {
  double left, top, right, bottom, r;
};

// The cap is measured on the inset box: 200 by 100 with inset 5 allows at most 45.
TrackBounds boundsOf(Rect rect, double inset, double radius) {
  TrackBounds bounds{rect.minX() + inset, rect.minY() + inset, rect.maxX() - inset, rect.maxY() - inset, 0};
  bounds.r = std::max(std::min({radius, (bounds.right - bounds.left) / 2, (bounds.bottom - bounds.top) / 2}), 1.0);
  return bounds;
}

// y grows downwards, so angles run clockwise: -90 is the top, 0 the right, 90 the bottom.
Point onCorner(double cx, double cy, double r, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {cx + r * std::cos(radians), cy + r * std::sin(radians)};
}

}  // namespace

Path FrameTrack::path(Rect rect) const {
  const auto [left, top, right, bottom, r] = boundsOf(rect, inset, radius);
  const Point origin = rect.origin;
  const auto at = [origin](double x, double y) { return Point{x - origin.x, y - origin.y}; };
  Path track(rect.size);
  track.moveTo(at((left + right) / 2, top))
      .lineTo(at(right - r, top))
      .arc(at(right - r, top + r), r, -90, 0)
      .lineTo(at(right, bottom - r))
      .arc(at(right - r, bottom - r), r, 0, 90)
      .lineTo(at(left + r, bottom))
      .arc(at(left + r, bottom - r), r, 90, 180)
      .lineTo(at(left, top + r))
      .arc(at(left + r, top + r), r, 180, 270)
      .close();
  return track;
}

Point FrameTrack::point(double t, Rect rect, double inset, double radius) {
  const auto [left, top, right, bottom, r] = boundsOf(rect, inset, radius);
  const double sw = (right - left) - 2 * r;
  const double sh = (bottom - top) - 2 * r;
  const double q = r * std::numbers::pi / 2;
  const double total = 2 * sw + 2 * sh + 4 * q;
  const auto fractional = [](double value) { return value - std::floor(value); };
  // -0.25 becomes 0.75. A tiny negative t can round to exactly 1 in the inner call; the outer one
  // brings that back to 0.
  double s = fractional(fractional(t) + 1) * total;

  // The pieces in the order of the path; the last takes whatever is left.
  if (s < sw / 2) return {(left + right) / 2 + s, top};
  // From here s is the length left after the pieces already passed. In a 100 by 100 box with r 10,
  // s = 85.7 loses 40 and 15.7, and the remaining 30 gives (100, 40).
  s -= sw / 2;
  if (s < q) return onCorner(right - r, top + r, r, -90 + s / q * 90);
  s -= q;
  if (s < sh) return {right, top + r + s};
  s -= sh;
  if (s < q) return onCorner(right - r, bottom - r, r, s / q * 90);
  s -= q;
  if (s < sw) return {right - r - s, bottom};
  s -= sw;
  if (s < q) return onCorner(left + r, bottom - r, r, 90 + s / q * 90);
  s -= q;
  if (s < sh) return {left, bottom - r - s};
  s -= sh;
  if (s < q) return onCorner(left + r, top + r, r, 180 + s / q * 90);
  s -= q;
  return {left + r + s, top};
}

}  // namespace quorvel
