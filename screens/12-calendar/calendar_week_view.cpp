/*
 * Lays out the given days as header cells, a row for entries without a time and a scrolling hour
 * grid. The outer component reads the clock, sorts each day's entries and finds one hour range for
 * all of them; the geometry closure then turns the available size into an hour height and a column
 * width. A negative startMin sends an entry to the upper row, other entries become cards placed by
 * their lane. `days` and `dayLists` share their indexes, and the same gutter leads each of the
 * three parts, which keeps the columns in line.
 */
#include "screens/12-calendar/calendar_week_view.h"

#include <algorithm>
#include <memory>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/11-week/hour_scale.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;
using OpenEntry = std::shared_ptr<const std::function<void(const DayEntry&)>>;

// Strong entries get a solid fill with white text, where the rest get a tint and a side bar. Being
// off takes that away, so an exam that is off looks like any other off entry.
bool isStrong(const DayEntry& entry) {
  return (entry.kind == DayEntry::Kind::exam || entry.kind == DayEntry::Kind::meetup) && !entry.off;
}

View headerCell(Date day, bool today, const std::function<void(Date)>& onPick) {
  static const DateFormat weekday = DateFormat::skeleton("EEE");
  View name = Text(text::uppercased(weekday.format(day)));
  name.font(Font::system(11, FontWeight::semibold))
      .tracking(0.6)
      .foregroundStyle(today ? Theme::shared().accentColor() : Theme::mutedColor());
  View number = Text(std::to_string(Calendar::current().components(day).day));
  number.font(Font::system(20, today ? FontWeight::bold : FontWeight::medium).monospacedDigit())
      .foregroundStyle(today ? Theme::accentForegroundColor() : Theme::foregroundColor())
      .frame({.width = 34, .height = 34})
      .background(today ? Fill(Theme::shared().accentColor()) : Fill(Color::clear()), Shape::circle());
  View label = VStack(4, HorizontalAlignment::center, {std::move(name), std::move(number)});
  label.frame({.maxWidth = infinity});
  View cell = Button(std::move(label), [onPick, day] { onPick(day); });
  buttonStyle(cell, "plain");
  cell.accessibilityLabel(spokenDayText(day)).frame({.maxWidth = infinity});
  return cell;
}

View allDayChip(const DayEntry& entry, const OpenEntry& onOpen) {
  View title = Text(entry.title);
  title.font(Font::system(11, FontWeight::semibold))
      .lineLimit(1)
      .foregroundStyle(entry.off ? Theme::mutedColor() : Theme::foregroundColor())
      .padding(Edges::horizontal, 6)
      .frame({.maxWidth = infinity, .minHeight = 20, .alignment = Alignment::leading()})
      .background(entry.color.opacity(entry.off ? 0.1 : 0.3), Shape::roundedRectangle(6));
  View chip = Button(std::move(title), [onOpen, entry] { (*onOpen)(entry); });
  buttonStyle(chip, "plain");
  return chip;
}

// Places one timed entry inside its column. The card is moved by an offset from the column's top
// left corner, so the column's stack has to align there. With hours 60 high from 8:00, an entry
// from 540 to 600 starts at 61 and is 57 high; the next one, at 600, starts at 121, which leaves a
// gap of 3.
View entryCard(const DayEntry& entry, const ClassLane& lane, double columnWidth, const HourRange& hours,
               double hourHeight, bool overlapping, const OpenEntry& onOpen) {
  const auto y = [&](int minute) { return (minute - hours.first * 60) / 60.0 * hourHeight; };
  // Overlapping entries share the column: with a width of 100 and two lanes, the card in lane 1 is
  // 50 wide and starts at 50. `lane.count` must be at least 1.
  const double slotWidth = columnWidth / lane.count;
  // Keeps short entries readable: at 46 an hour, 30 minutes give 23 - 3 = 20, so the card is drawn
  // 28 high and reaches past its end time.
  const double height = std::max(y(entry.endMin) - y(entry.startMin) - 3, 28.0);
  const bool strong = isStrong(entry);
  const bool multi = lane.count > 1;

  View title = Text(entry.title);
  title.font(Font::system(13, FontWeight::semibold)).lineLimit(height <= 52 || multi ? 1 : 2);
  if (entry.off) title.strikethrough();
  Views lines{std::move(title)};
  // Below 44 the card shows the title only. In a shared column the second line is just the start
  // time, while a full-width card shows the time label and the detail.
  if (height >= 44) {
    std::string second = minuteText(entry.startMin);
    if (!multi) {
      second = entry.timeLabel();
      if (!entry.detail.empty()) second += (second.empty() ? "" : " · ") + entry.detail;
    }
    View secondLine = Text(std::move(second));
    secondLine.font(Font::system(11, FontWeight::medium)).lineLimit(1).opacity(0.75);
    lines.push_back(std::move(secondLine));
  }
  View label = VStack(1, HorizontalAlignment::leading, std::move(lines));
  label
      .foregroundStyle(entry.off ? Theme::mutedColor()
                       : strong  ? DynamicColor(Color::white())
                                 : Theme::foregroundColor())
      .padding(EdgeInsets{4, multi ? 7.0 : 10.0, 4, 5})
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  Views background{RoundedRectangle(9).fill(strong ? entry.color : entry.color.opacity(entry.off ? 0.08 : 0.24))};
  if (!strong) {
    View bar = Capsule().fill(entry.off ? Theme::mutedColor().opacity(0.5) : entry.color);
    bar.frame({.width = 3, .maxHeight = infinity}).padding(EdgeInsets{4, 3, 4, 0});
    background.push_back(std::move(bar));
  }
  label.background(ZStack(Alignment::leading(), std::move(background)), Alignment::leading());
  if (overlapping)
    label.overlay(RoundedRectangle(9).strokeBorder(strong ? DynamicColor(Color::white()) : Theme::destructiveColor(),
                                                   StrokeStyle{.width = 1.5}));
  label.clipShape(Shape::roundedRectangle(9)).opacity(entry.off ? 0.7 : 1);
  View card = buttonStyle(Button(std::move(label), [onOpen, entry] { (*onOpen)(entry); }), PressStyle{});
  card.accessibilityLabel(entry.title + ", " + entry.timeLabel());
  // Padding comes before the frame, so the 2 on each side is taken out of the slot and
  // neighbouring lanes stay apart without changing the lane sums. The offset comes last and moves
  // the finished card.
  card.padding(Edges::horizontal, 2)
      .frame({.width = slotWidth, .height = height})
      .offset(lane.index * slotWidth, y(entry.startMin) + 1);
  return card;
}

}  // namespace

// Stretches the hours to fill the height but never below 46, where the grid scrolls instead. For a
// height of 700, a header of 60 and untimed entries, 588 is left: ten hours get 58.8 each, sixteen
// would get 36.75 and so take 46. An empty range counts as one hour, which avoids dividing by
// zero.
double weekHourHeight(double height, double headerHeight, bool hasUntimed, const HourRange& hours) {
  const double allDay = hasUntimed ? 40 : 0;
  return std::max((height - headerHeight - allDay - 12) / std::max(hours.hours(), 1), 46.0);
}

View CalendarWeekView(std::vector<Date> days, std::function<std::vector<DayEntry>(Date)> entries,
                      std::function<void(const DayEntry&)> onOpen, std::function<void(Date)> onPick, double gutter,
                      double headerHeight) {
  auto open = std::make_shared<const std::function<void(const DayEntry&)>>(std::move(onOpen));
  return Component([days = std::move(days), entries = std::move(entries), open, onPick = std::move(onPick), gutter,
                    headerHeight](ViewContext& context) {
    const AppModel& model = appModel(context);
    const Calendar calendar = Calendar::current();
    const Date today = calendar.startOfDay(model.clock->date());
    const int nowMinute = model.clock->minutesNow();

    std::vector<std::vector<DayEntry>> dayLists;
    std::vector<DayEntry> all;
    bool hasUntimed = false;
    for (Date day : days) {
      // Each day adds a list even when it is empty, as later loops pair days[index] with
      // dayLists[index].
      std::vector<DayEntry> list = entries(day);
      sortDayEntries(list);
      for (const DayEntry& entry : list) hasUntimed = hasUntimed || entry.startMin < 0;
      all.insert(all.end(), list.begin(), list.end());
      dayLists.push_back(std::move(list));
    }
    // One range for all days, so a given minute sits at the same height in each column, the hour
    // lines and the axis.
    const HourRange hours = hourRange(all);

    return GeometryReader(
        [days, dayLists, hasUntimed, hours, today, nowMinute, open, onPick, gutter, headerHeight](Size size) {
          const Calendar calendar = Calendar::current();
          const double hourHeight = weekHourHeight(size.height, headerHeight, hasUntimed, hours);
          Views parts;

          Views headers{Spacer().frame({.width = gutter})};
          for (std::size_t index = 0; index < days.size(); ++index) {
            View cell = headerCell(days[index], calendar.isSameDay(days[index], today), onPick);
            cell.id(std::to_string(index));
            headers.push_back(std::move(cell));
          }
          View header = HStack(0, VerticalAlignment::center, std::move(headers));
          header.frame({.height = headerHeight}).padding(Edges::horizontal, 20);
          parts.push_back(std::move(header));

          if (hasUntimed) {
            Views cells{Spacer().frame({.width = gutter, .height = 0})};
            for (std::size_t index = 0; index < dayLists.size(); ++index) {
              Views chips;
              for (const DayEntry& entry : dayLists[index]) {
                if (entry.startMin >= 0) continue;
                View chip = allDayChip(entry, open);
                chip.id(entry.id);
                chips.push_back(std::move(chip));
              }
              // A day without chips still gets its cell, or the following days would slide out of
              // line with their headers.
              View cell = VStack(3, HorizontalAlignment::center, std::move(chips));
              cell.padding(Edges::horizontal, 2)
                  .frame({.maxWidth = infinity, .alignment = Alignment::top()})
                  .id(std::to_string(index));
              cells.push_back(std::move(cell));
            }
            View row = HStack(0, VerticalAlignment::top, std::move(cells));
            // Fixed to its own height, so the row grows with the fullest day and the scroll view
            // below gets what is left.
            row.frame({.minHeight = 30}).fixedSize(Axis::vertical).padding(EdgeInsets{0, 20, 6, 20});
            parts.push_back(std::move(row));
          }

          const double areaHeight = hourHeight * hours.hours();
          // Columns share the grid's width: the view's less the margins and the gutter.
          const double columnWidth = days.empty() ? 0 : (size.width - 40 - gutter) / static_cast<double>(days.size());
          // The 28 minimum makes a short card cover about 37 minutes at 46 an hour, so lanes
          // cannot be chosen from the times alone; the hour height goes into the block given to
          // dayEntryLanes.
          const int block = minimumBlock(34, hourHeight);
          Views columns;
          for (std::size_t index = 0; index < dayLists.size(); ++index) {
            const std::vector<DayEntry>& list = dayLists[index];
            std::vector<DayEntry> timed;
            for (const DayEntry& entry : list)
              if (entry.startMin >= 0) timed.push_back(entry);
            const auto lanes = dayEntryLanes(timed, block);
            const std::set<std::string> overlapping = overlappingEntryIds(list);
            const bool isToday = calendar.isSameDay(days[index], today);
            Views layers;
            // First in the stack, so the tint lies under the cards.
            if (isToday) layers.push_back(Rectangle().fill(Theme::shared().accentColor().opacity(0.05)));
            for (const DayEntry& entry : timed) {
              const auto found = lanes.find(entry.id);
              View card = entryCard(entry, found == lanes.end() ? ClassLane{} : found->second, columnWidth, hours,
                                    hourHeight, overlapping.contains(entry.id), open);
              card.id(entry.id);
              layers.push_back(std::move(card));
            }
            // The line is drawn only while the current time lies in the range, both ends included,
            // and comes last so it lies over the cards; without hit testing, taps still reach the
            // card beneath. With hours 46 high from 8:00, 9:30 is minute 570 and sits at 69.
            if (isToday && hours.first * 60 <= nowMinute && nowMinute <= hours.last * 60) {
              View line = Rectangle().fill(Theme::shared().accentColor());
              line.frame({.width = columnWidth, .height = 2})
                  .offset(0, (nowMinute - hours.first * 60) / 60.0 * hourHeight)
                  .allowsHitTesting(false);
              layers.push_back(std::move(line));
            }
            // Laid over the column's edge, the divider takes no width, so columnWidth still holds.
            View divider = Rectangle().fill(Theme::borderColor().opacity(0.6));
            divider.frame({.width = 1, .maxHeight = infinity});
            View column = ZStack(Alignment::topLeading(), std::move(layers));
            column.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
                .overlay(std::move(divider), Alignment::leading())
                .id(std::to_string(index));
            columns.push_back(std::move(column));
          }
          // Lines, axis and cards must all use the same hour height and range, or the times would
          // no longer match.
          View area =
              ZStack(Alignment::topLeading(), {HourLines(hourHeight, hours.first, hours.last, HourScaleEnd::marked),
                                               HStack(0, VerticalAlignment::top, std::move(columns))});
          area.frame({.height = areaHeight, .maxWidth = infinity, .alignment = Alignment::topLeading()});
          View grid = HStack(
              0, VerticalAlignment::top,
              {TimeAxis(hourHeight, hours.first, hours.last, gutter, HourLabelSide::trailing, HourScaleEnd::marked),
               std::move(area)});
          grid.padding(EdgeInsets{8, 20, 24, 20});
          // Only the grid scrolls; the headers and the untimed row stay in view.
          View scroll = ScrollView(Axis::vertical, {std::move(grid)});
          scroll.scrollIndicators(false);
          parts.push_back(std::move(scroll));
          return VStack(0, HorizontalAlignment::center, std::move(parts));
        },
        context.environment().windowSize);
  });
}

}  // namespace quorvel
