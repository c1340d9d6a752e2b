#include "widgets/kit/item_rows.h"

#include <algorithm>
#include <cstdio>

#include "model/clock_time.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

std::string clockText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

}  // namespace

View WGapRow(int start, int end, double size) {
  View duration = Text(durationText(end - start) + " free").font(Font::system(size, FontWeight::semibold));
  View range = Text(clockText(start) + " \u2013 " + clockText(end)).font(Font::system(size - 2, FontWeight::medium).monospacedDigit());
  range.foregroundStyle(Theme::mutedColor());
  View row = HStack({std::move(duration), Spacer(), std::move(range)});
  return row.padding(Edges::horizontal, 10).frame({.maxHeight = infinity}).background(WFreeBlock(10), Alignment::center());
}

double busyBarPosition(double width, int minute, int h0, int h1) {
  return width * std::clamp(static_cast<double>(minute - h0) / static_cast<double>(h1 - h0), 0.0, 1.0);
}

View WBusyBar(std::vector<Interval> busy, int h0, int h1, DynamicColor color, double height) {
  View bar = GeometryReader([busy = std::move(busy), h0, h1, color = std::move(color), height](Size offered) {
    Views layers{Capsule().fill(Theme::mutedColor().opacity(0.13)).frame({.maxWidth = infinity, .maxHeight = infinity})};
    for (const Interval& interval : busy) {
      const double start = busyBarPosition(offered.width, static_cast<int>(interval.s), h0, h1);
      const double end = busyBarPosition(offered.width, static_cast<int>(interval.e), h0, h1);
      View segment = Capsule().fill(color).frame({.width = std::max(3.0, end - start - 1), .height = height});
      layers.push_back(segment.offset(start, 0).id(std::to_string(interval.s)));
    }
    return ZStack(Alignment::leading(), std::move(layers));
  });
  return bar.frame({.height = height});
}

View WDateTile(Date date, std::optional<std::string> top, double size, bool muted) {
  return Component([date, top = std::move(top), size, muted](ViewContext& context) {
    static const DateFormat weekday = DateFormat::skeleton("EEE");
    static const DateFormat dayOfMonth = DateFormat::skeleton("d");
    const DynamicColor tint = muted ? Theme::mutedColor() : wAccent(context.environment());
    View label = Text(top.value_or(weekday.format(date))).font(Font::system(0.21 * size, FontWeight::heavy)).tracking(0.6).uppercased();
    label.foregroundStyle(tint).lineLimit(1).minimumScaleFactor(0.7);
    if (!muted) label.widgetAccentable();
    View day = Text(dayOfMonth.format(date)).font(Font::system(0.46 * size, FontWeight::bold, FontDesign::rounded).monospacedDigit());
    day.foregroundStyle(Theme::foregroundColor());
    View tile = VStack(-1, HorizontalAlignment::center, {std::move(label), std::move(day)});
    const double radius = 0.27 * size;
    return tile.frame({.width = size, .height = 1.04 * size})
        .background(RoundedRectangle(radius).fill(tint.opacity(0.12)), Alignment::center())
        .overlay(RoundedRectangle(radius).strokeBorder(tint.opacity(0.2), StrokeStyle{.width = 1}), Alignment::center());
  });
}

}  // namespace quorvel
