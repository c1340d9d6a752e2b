/*
 * Lays one week out as a row of day headers above an area of tiles placed by the minute.
 * WeekGrid's methods settle the frame first: weekStart finds the Monday, dayCount the columns, and
 * firstHour and lastHour the vertical scale, which depends on the columns and their items.
 * WeekGridMini reads that frame, then places hour lines, tiles and the current-minute line on the
 * same scale once the area's size is known. Columns count from Monday as 0, and times are minutes
 * since midnight.
 */
#include "widgets/planning/week_grid.h"

#include <algorithm>
#include <cmath>

#include "model/clock_time.h"
#include "model/lane_layout.h"
#include "model/name_words.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/color_functions.h"
#include "ui/theme/theme.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

using namespace views;

namespace {

// Skipped classes are asked for so that weekTile can draw them dashed; `marks` switches exams and
// meetups together.
WContentFlags weekGridFlags(bool marks) {
  return {.classes = true,
          .events = true,
          .exams = marks,
          .meetups = marks,
          .apple = false,
          .showSkipped = true,
          .changes = false};
}

// The kind is tested before isLive, so an exam or meetup keeps its own look either way and the
// dashed outline is left to the other kinds. `ink` doubles as the decision to write a name: a
// branch that leaves it empty yields a bare tile. Exams and meetups also need a tall tile for
// their name, while a live class or event needs only `labels` and `names`.
View weekTile(const WItem& item, double radius, bool narrow, bool tall, bool labels, bool names,
              const DynamicColor& accent, ColorScheme scheme) {
  const bool off = !isLive(item);
  std::optional<DynamicColor> ink;
  View shape = EmptyView();
  if (item.kind == WItem::Kind::exam) {
    shape = RoundedRectangle(radius)
                .fill(item.color.opacity(0.22))
                .overlay(RoundedRectangle(radius).strokeBorder(accent, StrokeStyle{.width = 1.5}).widgetAccentable());
    if (labels && names && tall) ink = Theme::foregroundColor();
  } else if (item.kind == WItem::Kind::meetup) {
    shape = WFreeBlock(radius);
    if (labels && names && tall) ink = Theme::foregroundColor();
  } else if (off) {
    shape = RoundedRectangle(radius).strokeBorder(item.color.opacity(0.55), StrokeStyle{.width = 1, .dash = {3, 2}});
  } else {
    shape = WClassGlass(item.color, radius)
                .shadow(Color::black().opacity(scheme == ColorScheme::dark ? 0.25 : 0.1), 2, 0, 1);
    // The text colour is chosen against the tinted class colour as resolved for this scheme, so
    // both calls must get the scheme the tile is drawn in.
    if (labels && names)
      ink = DynamicColor(
          readableForeground(tintedClassColor(item.color.resolved(ColorTraits{.scheme = scheme}), scheme)));
  }
  if (!ink) return shape;
  View label = Text(firstWord(item.title).value_or(item.title))
                   .font(Font::system(9, FontWeight::semibold))
                   .lineLimit(1)
                   .minimumScaleFactor(0.7)
                   .foregroundStyle(*ink);
  label.padding(Edges::horizontal, narrow ? 2 : 4).padding(Edges::top, 3);
  return ZStack(Alignment::topLeading(), {std::move(shape), std::move(label)})
      .clipShape(Shape::roundedRectangle(radius));
}

}  // namespace

// entry.day is also the distance back to Monday: on a Wednesday it is 2, so the date two days
// earlier is taken.
Date WeekGrid::weekStart() const {
  const Date monday = entry.dayDate(-static_cast<int>(entry.day));
  return next ? Calendar::current().addingDays(7, monday) : monday;
}

Date WeekGrid::dayDate(int column) const { return Calendar::current().addingDays(column, weekStart()); }

// An item without a start has no place on the scale. firstHour and WeekGridMini dereference
// item.start unchecked and rely on this filter.
std::vector<WItem> WeekGrid::dayItems(int column) const {
  std::vector<WItem> items = entry.items(dayDate(column), weekGridFlags(marks));
  std::erase_if(items, [](const WItem& item) { return !item.start || item.kind == WItem::Kind::dayOff; });
  return items;
}

// In automatic mode the weekend is looked up with marks on, whatever the grid's own setting, so a
// Saturday exam opens both weekend columns even while marks are hidden. With no live weekend item
// the timetable's last class day decides: a Saturday class (day 5) that is cancelled this week
// still gives max(5 + 1, 5) = 6 columns, and a Monday-only timetable gives max(0 + 1, 5) = 5.
int WeekGrid::dayCount() const {
  if (weekend == WWeekend::never) return 5;
  if (weekend == WWeekend::always) return 7;
  for (const int column : {5, 6})
    for (const WItem& item : entry.items(dayDate(column), weekGridFlags(true)))
      if (isLive(item)) return 7;
  std::int64_t highest = 4;
  if (!entry.data->classes.empty()) {
    highest = 0;
    for (const ClassItem& item : entry.data->classes) highest = std::max<std::int64_t>(highest, item.day);
  }
  return static_cast<int>(std::max<std::int64_t>(highest + 1, 5));
}

// Classes count from the whole timetable, even on days without a column; other items count only in
// shown columns. The hour is rounded down and is 8 at the latest: 07:15 is minute 435 and gives 7,
// while a first start at 09:00 still gives 8.
int WeekGrid::firstHour() const {
  std::optional<int> earliest;
  const auto take = [&](int minute) { earliest = std::min(earliest.value_or(minute), minute); };
  for (const ClassItem& item : entry.data->classes) take(static_cast<int>(minutesSinceMidnight(item.start)));
  for (int column = 0; column < dayCount(); ++column)
    for (const WItem& item : dayItems(column)) take(*item.start);
  return earliest ? std::min(8, *earliest / 60) : 8;
}

// Rounds up so that the latest end fits: 18:10 is minute 1090, 1090 / 60.0 is about 18.17, and the
// result is 19. The division must stay in floating point, or the part hour would be lost before
// ceil. The floor of 18 against firstHour's ceiling of 8 keeps at least ten hours between them, so
// the divisions by the span never meet zero.
int WeekGrid::lastHour() const {
  std::optional<int> latest;
  const auto take = [&](int minute) { latest = std::max(latest.value_or(minute), minute); };
  for (const ClassItem& item : entry.data->classes) take(static_cast<int>(minutesSinceMidnight(item.end)));
  for (int column = 0; column < dayCount(); ++column)
    for (const WItem& item : dayItems(column))
      if (item.end) take(*item.end);
  return latest ? std::clamp(static_cast<int>(std::ceil(*latest / 60.0)), 18, 24) : 18;
}

View WeekGridMini(WeekGrid grid) {
  return Component([grid = std::move(grid)](ViewContext& context) {
    const DynamicColor accent = wAccent(context.environment());
    const ColorScheme scheme = context.environment().colorScheme;
    const int count = grid.dayCount();
    const int first = grid.firstHour();
    const int last = grid.lastHour();
    const double span = (last - first) * 60.0;
    const std::int64_t now = grid.entry.wholeMinute();
    static const DateFormat dayNumber = DateFormat::skeleton("d");
    Views headers;
    for (int column = 0; column < count; ++column) {
      const bool today = grid.isToday(column);
      const FontWeight weight = today ? FontWeight::semibold : FontWeight::medium;
      Views texts{Text(grid.labels ? grid.shortNames[column] : grid.letters[column])
                      .font(Font::system(grid.labels ? 11 : 10, weight))};
      if (grid.labels)
        texts.push_back(Text(dayNumber.format(grid.dayDate(column)))
                            .font(Font::system(9, FontWeight::medium).monospacedDigit())
                            .opacity(0.7));
      View cell = VStack(0, HorizontalAlignment::center, std::move(texts));
      cell.foregroundStyle(today ? Theme::foregroundColor() : Theme::mutedColor())
          .frame({.maxWidth = infinity, .minHeight = grid.labels ? 30.0 : 16.0});
      if (today)
        cell.background(Capsule().fill(Theme::elevatedColor()).padding(Edges::horizontal, grid.labels ? 2 : 0),
                        Alignment::center());
      headers.push_back(cell.id("head-" + std::to_string(column)));
    }
    // The frame values do not depend on the size, so they are worked out outside and captured by
    // copy for the reader to use when it is given one.
    View area = GeometryReader([grid, count, first, last, span, now, accent, scheme](Size size) {
      Views layers;
      // Hours 8 to 18 put the last line on the bottom edge; 7 to 18 stops at 17. Lines are pushed
      // first and so lie beneath the tiles.
      for (int hour = first; hour <= last; hour += 2)
        layers.push_back(Rectangle()
                             .fill(Theme::borderColor())
                             .frame({.height = 1})
                             .offset(0, size.height * (hour - first) / (last - first))
                             .id("line-" + std::to_string(hour)));
      const double columnWidth = (size.width - grid.spacing * (count - 1)) / count;
      for (int column = 0; column < count; ++column) {
        const std::vector<WItem> items = grid.dayItems(column);
        // assignLanes takes ClassItem records, so every kind of item is recast as one under its
        // own id, which is the key for finding its lane again below.
        std::vector<ClassItem> records;
        for (const WItem& item : items)
          records.push_back({.id = item.id,
                             .subject = item.title,
                             .day = column,
                             .start = clockOf(*item.start),
                             .end = clockOf(item.end.value_or(0))});
        const std::map<std::string, ClassLane> lanes = assignLanes(records, 0);
        const bool today = grid.isToday(column);
        const double left = column * (columnWidth + grid.spacing);
        for (const WItem& item : items) {
          const ClassLane lane = lanes.contains(item.id) ? lanes.at(item.id) : ClassLane{};
          const int s = *item.start;
          const int e = item.end.value_or(s + 60);
          const double laneWidth = columnWidth / lane.count;
          const double width = lane.count > 1 ? laneWidth - 1 : laneWidth;
          // With an area 200 high and hours 8 to 18 (span 600), 09:00 to 10:30 gets top 200 * 60 /
          // 600 = 20 and height 200 * 90 / 600 - 2 = 28. The 2 taken off, with the offset of 1
          // below, leaves a gap between back-to-back tiles; the minimum of 4 keeps very short
          // items visible.
          const double top = size.height * (s - first * 60) / span;
          const double height = std::max(size.height * (e - s) / span - 2, 4.0);
          View tile = weekTile(item, grid.radius, lane.count > 1, height > 24, grid.labels, grid.names, accent, scheme);
          tile.frame({.width = width, .height = height})
              .opacity(today && e <= now ? 0.55 : 1)
              .offset(left + lane.index * laneWidth, top + 1);
          layers.push_back(tile.id(item.id));
        }
        // Outside the drawn hours the line would fall beyond the area, so it is left out. It is
        // pushed after the column's tiles to lie over them, and the - 1 centres its height of 2 on
        // the minute.
        if (today && first * 60 < now && now < last * 60) {
          View line = Capsule().fill(accent).frame({.width = columnWidth, .height = 2});
          layers.push_back(line.offset(left, size.height * (now - first * 60) / span - 1).widgetAccentable().id("now"));
        }
      }
      return ZStack(Alignment::topLeading(), std::move(layers))
          .frame({.width = size.width, .height = size.height, .alignment = Alignment::topLeading()});
    });
    return VStack(grid.labels ? 8 : 5, HorizontalAlignment::center,
                  {HStack(grid.spacing, VerticalAlignment::center, std::move(headers)),
                   area.frame({.maxWidth = infinity, .maxHeight = infinity})});
  });
}

}  // namespace quorvel
