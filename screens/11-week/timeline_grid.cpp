/*
 * Draws classes as blocks on a vertical hour scale, either as a week of day columns or as one
 * day's timeline. Both views take the hour range from the classes, turn start and end times into
 * offsets and heights, and share a column's width among the lanes given to its classes. Widths
 * depend on a frame that is measured after layout and kept in state, so the first render works
 * with zero width and the measurement brings the real one. In the wide layout a measured day bar,
 * when given, decides where the columns lie.
 */
#include "screens/11-week/timeline_grid.h"

#include <algorithm>
#include <cmath>

#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "model/lane_layout.h"
#include "screens/10-today/mac_home.h"
#include "screens/11-week/class_card.h"
#include "screens/11-week/hour_scale.h"
#include "screens/12-calendar/now_line_view.h"

namespace quorvel {

using namespace views;

namespace {

// Where the hour area starts and how tall one hour is.
struct HourScale {
  int start = 8;
  int end = 19;
  double hourPx = 52;
  // Offset of a minute of the day from the top of the hour area. With a start of 8 and 52 px an
  // hour, 09:30 is minute 570 and lands at (570 - 480) / 60 * 52 = 78. Minutes before the start
  // hour come out negative.
  double top(std::int64_t minute) const { return (static_cast<double>(minute) - start * 60) / 60 * hourPx; }
  double height() const { return hourPx * (end - start); }
};

HourScale scaleFor(const std::vector<ClassItem>& classes, double hourPx) {
  const auto [start, end] = timelineHourRange(classes);
  return {start, end, hourPx};
}

std::vector<ClassItem> classesOfDay(const std::vector<ClassItem>& classes, int day) {
  std::vector<ClassItem> ofDay;
  for (const ClassItem& item : classes)
    if (item.day == day) ofDay.push_back(item);
  sortClassItems(ofDay);
  return ofDay;
}

// Callers divide the width by the lane's count, so the default `ClassLane` returned for an unknown
// id needs a count other than zero.
ClassLane laneOf(const std::map<std::string, ClassLane>& lanes, const std::string& id) {
  auto found = lanes.find(id);
  return found == lanes.end() ? ClassLane{} : found->second;
}

bool inProgress(const ClassItem& item, int day, int today, int now) {
  // The end minute is excluded: at 10:00 a class from 09:00 to 10:00 is over and one starting at
  // 10:00 is in progress, so back-to-back classes are not both marked.
  return day == today && minutesSinceMidnight(item.start) <= now && now < minutesSinceMidnight(item.end);
}

// One weekday's column of the week grid, `width` wide inside its 2 pt insets.
View dayColumn(const std::vector<ClassItem>& classes, int day, int today, int now, const HourScale& scale, double width,
               const std::function<void(const ClassItem&)>& onOpen) {
  const std::vector<ClassItem> ofDay = classesOfDay(classes, day);
  // The minutes that the smallest block, 44 px, covers on this scale: 50 at 52 px an hour, 69 at
  // 38. The lanes need it because a short class is drawn taller than its time and could reach into
  // the next one.
  const auto minimumBlock = static_cast<std::int64_t>(44 / scale.hourPx * 60);
  const std::map<std::string, ClassLane> lanes = assignLanes(ofDay, minimumBlock);
  Views blocks;
  for (const ClassItem& item : ofDay) {
    const ClassLane lane = laneOf(lanes, item.id);
    const double laneWidth = width / lane.count;
    const std::int64_t start = minutesSinceMidnight(item.start);
    // Short classes are raised to 44 px: 30 minutes at 52 px an hour would give only 26. Keep this
    // minimum equal to the one behind `minimumBlock`.
    const double block =
        std::max(44.0, static_cast<double>(minutesSinceMidnight(item.end) - start) / 60 * scale.hourPx);
    View card = ClassCard{
        .item = item,
        .style = ClassCard::Style::week,
        .height = block - 2,
        .isNow = inProgress(item, item.day, today, now),
        .narrow = lane.count > 1,
        .onOpen = [onOpen, item] {
          // The handler holds its own copies of the class and the callback, since `ofDay` is gone
          // by the time of a tap.
          onOpen(item);
        }}.body();
    // The card is 2 px shorter than its time span, which leaves a gap before a class that follows
    // at once.
    card.frame({.width = laneWidth, .height = block - 2}).offset(lane.index * laneWidth, scale.top(start)).id(item.id);
    blocks.push_back(std::move(card));
  }
  View column = ZStack(Alignment::topLeading(), std::move(blocks));
  // The insets go around the fixed width, so a column takes up `width` plus 4; `WeekGrid`
  // subtracts those 4 beforehand.
  column.frame({.width = width, .height = scale.height(), .alignment = Alignment::topLeading()})
      .padding(Edges::horizontal, 2);
  return column;
}

// The classes of the day timeline, the now marker over them, `width` wide.
View dayLayer(const std::vector<ClassItem>& ofDay, int day, int today, int now, const HourScale& scale, double width,
              const std::function<void(const ClassItem&)>& onOpen) {
  // No minimum here: blocks of the day timeline are not enlarged, so only the real times matter
  // for the lanes.
  const std::map<std::string, ClassLane> lanes = assignLanes(ofDay, 0);
  Views layers{Rectangle().fill(Color::clear())};
  for (const ClassItem& item : ofDay) {
    const ClassLane lane = laneOf(lanes, item.id);
    const double laneWidth = width / lane.count;
    const double top = scale.top(minutesSinceMidnight(item.start));
    // The 4 px taken off and the offset of `top + 2` leave 2 px free above and below: an hour at
    // 72 px gives a card of 68. Very short classes, or an end before the start, stop at zero
    // instead of a negative height.
    const double height = std::max(0.0, scale.top(minutesSinceMidnight(item.end)) - top - 4);
    View card = ClassCard{
        .item = item,
        .style = ClassCard::Style::day,
        .height = height,
        .isNow = inProgress(item, day, today, now),
        .narrow = lane.count > 1,
        .onOpen = [onOpen, item] {
          onOpen(item);
        }}.body();
    // Card width and padding add up to the lane's width. Before the first measurement that width
    // can be zero, hence the lower bound.
    card.frame({.width = std::max(0.0, laneWidth - 8), .height = height})
        .padding(Edges::horizontal, 4)
        .offset(lane.index * laneWidth, top + 2)
        .id(item.id);
    layers.push_back(std::move(card));
  }
  // Drawn only while now falls within the shown hours, both ends included; at other times the
  // marker would lie outside the hour area.
  if (day == today && scale.start * 60 <= now && now <= scale.end * 60) {
    View marker = nowLineView();
    // The marker lies above the cards, so it lets taps through to the class under it.
    marker.frame({.width = width}).offset(0, scale.top(now)).allowsHitTesting(false);
    layers.push_back(std::move(marker));
  }
  View layer = ZStack(Alignment::topLeading(), std::move(layers));
  layer.frame({.width = width, .height = scale.height(), .alignment = Alignment::topLeading()});
  return layer;
}

}  // namespace

// Whole hours that hold every class, but at least 8 to 19, which is also the answer without
// classes. Classes from 07:30 to 20:15 give 450 / 60 = 7 and (1215 + 59) / 60 = 21.
std::pair<int, int> timelineHourRange(const std::vector<ClassItem>& classes) {
  std::int64_t earliest = 480;
  std::int64_t latest = 1140;
  if (!classes.empty()) {
    // The zeros are placeholders that the first class replaces; taking the minimum with them would
    // pin the start to midnight.
    earliest = latest = 0;
    bool first = true;
    for (const ClassItem& item : classes) {
      const std::int64_t start = minutesSinceMidnight(item.start);
      const std::int64_t end = minutesSinceMidnight(item.end);
      earliest = first ? start : std::min(earliest, start);
      latest = first ? end : std::max(latest, end);
      first = false;
    }
  }
  const auto startHour = static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(earliest, 480) / 60));
  // Adding 59 rounds a begun hour up: 19:00 stays 19, while 19:01 becomes 20. The upper bound
  // keeps the scale within the day.
  const auto endHour = static_cast<int>(std::clamp<std::int64_t>((latest + 59) / 60, 19, 24));
  return {startHour, endHour};
}

View WeekGrid(std::vector<ClassItem> classes, std::vector<int> days, int today, std::optional<Rect> dayBar,
              std::function<void(const ClassItem&)> onOpen) {
  return Component([classes = std::move(classes), days = std::move(days), today, dayBar,
                    onOpen = std::move(onOpen)](ViewContext& context) {
    AppModel& model = appModel(context);
    const bool wide = context.environment().isWide;
    const State<std::optional<Rect>> ownFrame = context.state("frame", std::optional<Rect>{});
    // An hour height from the environment wins over the layout's default.
    const HourScale scale = scaleFor(classes, context.environment().value<HourHeightKey>().value_or(wide ? 38 : 52));
    const int now = model.clock->minutesNow();

    const double width = ownFrame.get() ? ownFrame.get()->width() : 0;
    const auto count = static_cast<double>(days.size());
    double axisWidth = 0;
    if (wide && dayBar) {
      // The axis fills the space between the grid's left edge and the day bar's, so the columns
      // start right under the bar. A bar at 76 with the grid at 16 gives 60.
      axisWidth = std::max(0.0, dayBar->minX() - (ownFrame.get() ? ownFrame.get()->minX() : 0));
    } else if (wide) {
      // Without a bar the axis is as wide as one day's share plus 8. For 608 px and five days a
      // share is 600 / 6 = 100, so the axis gets 108 and the days 500.
      axisWidth = width - (width - 8) / (count + 1) * count;
    }
    const double rowWidth = wide && dayBar ? dayBar->width() : std::max(0.0, width - axisWidth);
    // Takes off the 2 pt insets on both sides of a column: 500 px over five days gives 96 each.
    // The check for no days avoids a division by zero.
    const double columnWidth = days.empty() ? 0 : std::max(0.0, rowWidth / count - 4);

    Views columns;
    for (int day : days)
      columns.push_back(dayColumn(classes, day, today, now, scale, columnWidth, onOpen).id(std::to_string(day)));
    View row = HStack(0, VerticalAlignment::top, std::move(columns));
    row.frame({.width = rowWidth, .height = scale.height(), .alignment = Alignment::topLeading()});
    View hourArea = ZStack(Alignment::topLeading(), {HourLines(scale.hourPx, scale.start, scale.end), std::move(row)});
    hourArea.frame({.height = scale.height(), .maxWidth = infinity, .alignment = Alignment::topLeading()});

    Views parts;
    if (wide) parts.push_back(TimeAxis(scale.hourPx, scale.start, scale.end, axisWidth, HourLabelSide::leading));
    parts.push_back(std::move(hourArea));
    View grid = HStack(0, VerticalAlignment::top, std::move(parts));
    // The frame is observed inside the paddings, because the sums above treat its width as free of
    // margins. Storing it in state brings the next render with the real widths.
    grid.frame({.height = scale.height(), .maxWidth = infinity, .alignment = Alignment::topLeading()})
        .onFrameChange([ownFrame](Rect frame) { ownFrame.set(frame); })
        .padding(Edges::top, 8)
        .padding(EdgeInsets{.leading = wide ? 16.0 : 20.0, .trailing = wide ? 16.0 : 28.0});
    return grid;
  });
}

View DayTimeline(std::vector<ClassItem> classes, int day, int today, std::optional<Rect> dayBar,
                 std::function<void(const ClassItem&)> onOpen) {
  View timeline =
      Component([classes = std::move(classes), day, today, dayBar, onOpen = std::move(onOpen)](ViewContext& context) {
        AppModel& model = appModel(context);
        // Follows the day bar only when wide and with a bar measured; otherwise a fixed axis of 36
        // and a right margin of 8 apply.
        const bool aligned = context.environment().isWide && dayBar;
        const State<std::optional<Rect>> ownFrame = context.state("frame", std::optional<Rect>{});
        const int now = model.clock->minutesNow();
        const HourScale scale = scaleFor(classes, context.environment().value<HourHeightKey>().value_or(72));
        const std::optional<Rect>& own = ownFrame.get();

        const double axisWidth = aligned ? std::max(0.0, dayBar->minX() - (own ? own->minX() : 0)) : 36;
        // The 36 and 8 must match the axis width above and the trailing padding below. An own
        // width of 344 leaves 300 for the classes.
        const double layerWidth = aligned ? dayBar->width() : std::max(0.0, (own ? own->width() : 0) - 36 - 8);
        View hourArea = ZStack(Alignment::topLeading(),
                               {HourLines(scale.hourPx, scale.start, scale.end),
                                dayLayer(classesOfDay(classes, day), day, today, now, scale, layerWidth, onOpen)});
        hourArea.frame({.height = scale.height(), .maxWidth = infinity, .alignment = Alignment::topLeading()});
        if (!aligned) hourArea.padding(Edges::trailing, 8);

        View row = HStack(0, VerticalAlignment::top,
                          {TimeAxis(scale.hourPx, scale.start, scale.end, axisWidth,
                                    aligned ? HourLabelSide::leading : HourLabelSide::trailing),
                           std::move(hourArea)});
        row.frame({.height = scale.height(), .maxWidth = infinity, .alignment = Alignment::topLeading()})
            .onFrameChange([ownFrame](Rect frame) { ownFrame.set(frame); })
            .padding(Edges::horizontal, aligned ? 16 : 12)
            .padding(Edges::top, 8);
        return row;
      });
  // The id changes with the day, so another day counts as a new view and fades in instead of
  // updating the old one in place.
  timeline.id("day-" + std::to_string(day)).transition(Transition::opacity());
  return timeline;
}

}  // namespace quorvel
