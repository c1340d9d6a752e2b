/*
 * Draws a day's items to scale, as a vertical timeline with hour rows and side-by-side lanes, or
 * as a horizontal ribbon with ticks. Both turn minutes since midnight into positions linearly
 * across the size they are given, share one tile painter, and fade items that are over. Layers are
 * stacked back to front: hours, then items, then the mark for the current time. The caller sets
 * the timeline's hours, and hi must be greater than lo because the scale divides by their
 * difference; the ribbon works out its own.
 */
#include "widgets/planning/day_timeline.h"

#include <algorithm>
#include <cmath>

#include "model/class_item.h"
#include "model/lane_layout.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/color_functions.h"
#include "ui/theme/theme.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

using namespace views;

namespace {

// Equals the 20-point hour label plus the 6-point gap after it, so tiles begin where the hour
// rules do. Change the three together.
constexpr double hourColumn = 26;

enum class TileShape { block, ribbon };

View scaleTile(const WItem& item, double radius, TileShape shape) {
  const bool ribbon = shape == TileShape::ribbon;
  if (item.kind == WItem::Kind::meetup) return WFreeBlock(radius);
  if (item.kind == WItem::Kind::apple) {
    if (ribbon) return RoundedRectangle(radius).strokeBorder(item.color, StrokeStyle{.width = 1.5});
    return RoundedRectangle(radius)
        .fill(item.color.opacity(0.1))
        .overlay(RoundedRectangle(radius).strokeBorder(item.color, StrokeStyle{.width = 1.2}));
  }
  return WClassGlass(item.color, radius);
}

View hourNumber(int hour, double size) {
  return Text(std::to_string(hour))
      .font(Font::system(size, FontWeight::medium).monospacedDigit())
      .foregroundStyle(Theme::mutedColor());
}

}  // namespace

// Items without a start or end are skipped for that bound. The range begins at 8 or earlier and
// spans at least ten hours: items from 07:30 to 15:10 give 7 and 16, widened to 7 and 17, and no
// items give 8 to 18. As lo is at most 8, the widening cannot pass 24.
RibbonHours ribbonHours(const std::vector<WItem>& items) {
  std::optional<int> first;
  std::optional<int> last;
  for (const WItem& item : items) {
    if (item.start) first = std::min(first.value_or(*item.start), *item.start);
    if (item.end) last = std::max(last.value_or(*item.end), *item.end);
  }
  const int lo = first ? std::min(8, *first / 60) : 8;
  // Dividing by 60.0 keeps the part hour for ceil: an end at 970 is 16.17 and becomes 17, where
  // integer division would cut off its last ten minutes.
  const int raw = last ? static_cast<int>(std::ceil(*last / 60.0)) : 18;
  return {.lo = lo, .hi = std::max(std::min(raw, 24), lo + 10)};
}

// Ranges over ten hours get every second hour, counted from lo, so 8 to 19 stops at 18 and its
// last hour has no row.
std::vector<int> timelineHourRows(int lo, int hi) {
  const int step = hi - lo > 10 ? 2 : 1;
  std::vector<int> hours;
  for (int hour = lo; hour <= hi; hour += step) hours.push_back(hour);
  return hours;
}

// The end minute itself counts as over, and without a current time nothing does.
bool isOverOnScale(const WItem& item, std::optional<int> now) { return now && *now >= item.end.value_or(0); }

View WTimeline(std::vector<WItem> items, std::optional<int> now, int lo, int hi) {
  return Component([items = std::move(items), now, lo, hi](ViewContext& context) {
    const DynamicColor accent = wAccent(context.environment());
    const ColorScheme scheme = context.environment().colorScheme;
    return GeometryReader([=](Size size) {
      // With hours 8 to 18 and a height of 600, a minute takes one point, so 09:30 lies at 570 −
      // 480 = 90.
      const auto y = [&](double minute) { return size.height * (minute - 60.0 * lo) / (60.0 * (hi - lo)); };
      Views layers;
      for (const int hour : timelineHourRows(lo, hi)) {
        View label = hourNumber(hour, 9.5);
        label.frame({.width = 20, .alignment = Alignment::trailing()});
        View row = HStack(6, VerticalAlignment::center,
                          {std::move(label), Rectangle().fill(Theme::borderColor()).frame({.height = 1})});
        layers.push_back(row.offset(0, y(60 * hour) - 6).id("hour-" + std::to_string(hour)));
      }
      // The lane layout works on class records, so each item is copied into one with just its id,
      // title and times. Lanes come back keyed by id, so items need distinct ids to get lanes of
      // their own.
      std::vector<ClassItem> records;
      for (const WItem& item : items) {
        const int start = item.start.value_or(0);
        records.push_back({.id = item.id,
                           .subject = item.title,
                           .start = clockOf(start),
                           .end = clockOf(item.end.value_or(start + 30))});
      }
      const std::map<std::string, ClassLane> lanes = assignLanes(records, 30);
      for (const WItem& item : items) {
        const ClassLane lane = lanes.contains(item.id) ? lanes.at(item.id) : ClassLane{};
        const int start = item.start.value_or(0);
        // Short items are drawn at least 25 minutes long to leave room for the title: 600 to 610
        // is drawn to 625.
        const int drawnEnd = std::max(start + 25, item.end.value_or(start + 30));
        const double laneWidth = (size.width - hourColumn) / lane.count;
        const double span = y(drawnEnd) - y(start);
        const bool tall = span > 34;
        Views texts{Text(item.title).font(Font::system(12, FontWeight::semibold)).lineLimit(tall ? 2 : 1)};
        if (tall) {
          std::string detail = item.timeText();
          if (const std::string place = withoutRoomWord(item.place); !place.empty()) detail += " \u00b7 " + place;
          texts.push_back(
              Text(detail).font(Font::system(10, FontWeight::medium).monospacedDigit()).opacity(0.75).lineLimit(1));
        }
        const bool plain = item.kind == WItem::Kind::meetup || item.kind == WItem::Kind::apple;
        // Meetup and apple tiles take the theme's text colour. Others need ink that reads on the
        // tinted class colour, which must first be resolved for the current scheme.
        const DynamicColor ink = plain ? Theme::foregroundColor()
                                       : DynamicColor(readableForeground(tintedClassColor(
                                             item.color.resolved(ColorTraits{.scheme = scheme}), scheme)));
        View words = VStack(0, HorizontalAlignment::leading, std::move(texts)).foregroundStyle(ink);
        words.padding(Edges::horizontal, 7).padding(Edges::vertical, tall ? 5 : 2);
        View tile = ZStack(Alignment::topLeading(), {scaleTile(item, 8, TileShape::block), std::move(words)});
        // Being 2 points shorter and set 1 point down leaves a 2-point gap between back-to-back
        // tiles; the floor of 14 gives that up on very small scales.
        tile.frame({.width = laneWidth - 3, .height = std::max(span - 2, 14.0), .alignment = Alignment::topLeading()})
            .opacity(isOverOnScale(item, now) ? 0.5 : 1)
            .offset(hourColumn + laneWidth * lane.index, y(start) + 1);
        layers.push_back(tile.id(item.id));
      }
      // Strict bounds hide the line at the very first and last minute of the scale.
      if (now && 60 * lo < *now && *now < 60 * hi) {
        View dotMark = Circle().fill(accent).frame({.width = 8, .height = 8});
        View line =
            ZStack(Alignment::leading(), {Rectangle().fill(accent).frame({.height = 2}), dotMark.offset(-3, 0)});
        line.padding(Edges::leading, hourColumn - 2)
            .frame({.width = size.width})
            .offset(0, y(*now) - 1)
            .widgetAccentable();
        layers.push_back(line.id("now"));
      }
      return ZStack(Alignment::topLeading(), std::move(layers))
          .frame({.width = size.width, .height = size.height, .alignment = Alignment::topLeading()});
    });
  });
}

View WDayRibbon(std::vector<WItem> items, std::optional<int> now, std::optional<std::string> focus) {
  return GeometryReader([items = std::move(items), now, focus](Size size) {
    const RibbonHours hours = ribbonHours(items);
    const auto x = [&](double minute) {
      return size.width * (minute - 60.0 * hours.lo) / (60.0 * (hours.hi - hours.lo));
    };
    Views layers;
    for (int hour = hours.lo; hour <= hours.hi; hour += 2) {
      layers.push_back(Rectangle()
                           .fill(Theme::borderColor())
                           .frame({.width = 1, .height = 26})
                           .offset(x(60 * hour), 0)
                           .id("tick-" + std::to_string(hour)));
      View number = hourNumber(hour, 9).fixedSize();
      // The number at the closing hour moves left of its tick, as to the right it would run past
      // the ribbon's edge.
      layers.push_back(number.offset(hour == hours.hi ? x(60 * hour) - 12 : x(60 * hour) + 2, 32)
                           .id("hour-" + std::to_string(hour)));
    }
    // There are no lanes here: overlapping items cover one another, later ones on top.
    for (const WItem& item : items) {
      const int start = item.start.value_or(0);
      const int drawnEnd = std::max(start + 10, item.end.value_or(start + 30));
      const bool focused = focus == item.id;
      View block = scaleTile(item, 6, TileShape::ribbon);
      // The focused block fills the 26-point tick height; the others, 20 high and 3 down, stay
      // centred in it. Very short items keep a width of at least 4.
      block.frame({.width = std::max(x(drawnEnd) - x(start) - 2, 4.0), .height = focused ? 26.0 : 20.0})
          .opacity(isOverOnScale(item, now) ? 0.45 : 1)
          .offset(x(start) + 1, focused ? 0 : 3);
      layers.push_back(block.id(item.id));
    }
    if (now && 60 * hours.lo < *now && *now < 60 * hours.hi)
      layers.push_back(
          Capsule().fill(Theme::foregroundColor()).frame({.width = 2, .height = 32}).offset(x(*now) - 1, -3).id("now"));
    return ZStack(Alignment::topLeading(), std::move(layers))
        .frame({.width = size.width, .height = size.height, .alignment = Alignment::topLeading()});
  });
}

}  // namespace quorvel
