#pragma once
// The track of the Day dial's frame face: a rounded rectangle inset from the face's
// edges, run clockwise from its top centre, with the point at any fraction of its
// length, so arcs, ticks, labels and the knob measured along it line up.
//
//   const FrameTrack track{.inset = 6, .radius = 34};
//   ShapeView(Shape::fromPath(track.path(face))).stroke(elevated, StrokeStyle{.width = 12})
//   Point knob = FrameTrack::point(0.25, face, track.inset, track.radius);

#include "platform/graphics/geometry.h"
#include "platform/ui/view/shape.h"

namespace quorvel {

struct FrameTrack {
  // Distance of the track's centre line from each edge of the rectangle, in points.
  double inset = 0;
  // Requested corner radius; capped at half the smaller side and raised to at least 1.
  double radius = 0;

  // The track for `rect`, in a box of the rectangle's size.
  Path path(Rect rect) const;
  // The point at fraction `t` of the track's length, clockwise from the top centre; any t wraps into 0 ... 1.
  static Point point(double t, Rect rect, double inset, double radius);
};

}  // namespace quorvel
