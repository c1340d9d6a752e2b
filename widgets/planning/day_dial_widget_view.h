#pragma once
// The Day dial: the day as a 12-hour clock face, round or around the edge, with the
// classes as coloured arcs, a knob at the current time, accent arcs where the student
// and most of their friends are free, and two panels below: what comes next, and the
// next time free with friends. Built afresh for every timeline entry; nothing is kept.
//
//   DayDialWidgetView{.accent = accent, .mode = mode, .scheme = scheme, .entry = entry, .square = false, .friends = true}.body()

#include <cstdint>
#include <optional>
#include <vector>

#include "model/class_item.h"
#include "model/free_time.h"
#include "platform/graphics/color.h"
#include "platform/ui/view/environment.h"
#include "platform/ui/view/view.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

// A part of the face's perimeter, clockwise from 12 o'clock, 0 <= from <= to <= 1.
struct ArcSegment {
  double from = 0;
  double to = 0;
  friend bool operator==(const ArcSegment&, const ArcSegment&) = default;
};

// A class's display colour with saturation × 1.2 and brightness × 1.2 (× 0.9 in the dark scheme), each capped at 1.
Color tintedClassColor(const ClassItem& item, ColorScheme scheme);

struct DayDialWidgetView {
  Color accent;
  WidgetRenderingMode mode = WidgetRenderingMode::fullColor;
  ColorScheme scheme = ColorScheme::light;
  QuorEntry entry;
  // The face runs around the edge rather than round.
  bool square = false;
  bool friends = true;
  // The day window: it bounds the search for free time and when the knob shows.
  std::int64_t h0 = 8;
  std::int64_t h1 = 20;

  // One segment, or two when the span passes 12 o'clock; the whole face from 12 hours on.
  static std::vector<ArcSegment> arcSegments(std::int64_t start, std::int64_t end);
  // Runs of at least 30 minutes inside the window, sampled every 5, in which the student
  // has no class and at least three quarters of their friends have none either.
  std::vector<Interval> freeWithFriends() const;
  // Where the now knob stands on the face, from 08:00 to 20:00 inclusive; none outside the window.
  std::optional<double> knobFraction() const;

  View body() const;
  View centre() const;
  View roundFace() const;
  View frameFace() const;
  View nextPanel() const;
  View friendsPanel() const;
};

}  // namespace quorvel
