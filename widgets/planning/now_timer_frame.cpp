/*
 * Builds the countdown frame in two stages: a component first reads the accent colour from the
 * environment, then a geometry reader lays out the layers once the size is known.
 * nowTimerRemaining turns elapsed progress into the share still to come, and both the arc and
 * nowTimerDot go through it, so the dot sits exactly where the arc begins.
 */
#include "widgets/planning/now_timer_frame.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/view/view_context.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/frame_track.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double frameLine = 4;
// A stroke is centred on its path, so half the line width keeps its outer half inside the bounds.
constexpr double frameInset = frameLine / 2;
constexpr double frameRadius = 16;
constexpr double frameDot = frameLine + 4;

}  // namespace

// NaN is caught first because std::clamp would pass it through; it counts as nothing elapsed and
// gives 1.
double nowTimerRemaining(double progress) { return 1 - (std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0)); }

std::optional<Point> nowTimerDot(double progress, Size size) {
  const double remaining = nowTimerRemaining(progress);
  // Within a thousandth of a full or empty outline there is no separate arc end to mark.
  if (remaining <= 0.001 || remaining >= 0.999) return std::nullopt;
  return FrameTrack::point(1 - remaining, Rect{.origin = {0, 0}, .size = size}, frameInset, frameRadius);
}

View NowTimerFrame(double progress, Views content) {
  View frame = Component([progress, content = std::move(content)](ViewContext& context) {
    const DynamicColor accent = wAccent(context.environment());
    View drawing = GeometryReader([progress, accent](Size size) {
      const double remaining = nowTimerRemaining(progress);
      const Rect rect{.origin = {0, 0}, .size = size};
      const FrameTrack track{.inset = frameInset, .radius = frameRadius};
      const auto outline = [&] { return ShapeView(Shape::fromPath(track.path(rect))); };
      Views layers;
      layers.push_back(outline().stroke(
          accent.opacity(0.16), StrokeStyle{.width = frameLine, .cap = LineCap::butt, .join = LineJoin::miter}));
      if (remaining > 0) {
        // At progress 0.25 the remaining share is 0.75, so the path is kept from 0.25 to 1.
        View arc = outline()
                       .trim(1 - remaining, 1)
                       .stroke(accent, StrokeStyle{.width = frameLine, .cap = LineCap::round, .join = LineJoin::miter});
        layers.push_back(arc.widgetAccentable());
      }
      if (const std::optional<Point> at = nowTimerDot(progress, size)) {
        View mark = Circle().fill(accent).frame({.width = frameDot, .height = frameDot});
        // The stack aligns top left, so half the dot's size is taken off to centre it on the
        // point.
        layers.push_back(mark.offset(at->x - frameDot / 2, at->y - frameDot / 2).widgetAccentable());
      }
      return ZStack(Alignment::topLeading(), std::move(layers)).frame({.width = size.width, .height = size.height});
    });
    View texts = VStack(1, HorizontalAlignment::center, content).multilineTextAlignment(HorizontalAlignment::center);
    texts.padding(Edges::horizontal, 14)
        .padding(Edges::vertical, 12)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
    return ZStack(Alignment::center(), {std::move(drawing), std::move(texts)});
  });
  return frame;
}

}  // namespace quorvel
