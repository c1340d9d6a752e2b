/*
 * Draws a month as rows of seven day cells that share the height it is given, each cell a button
 * with the day number, as many entry chips as fit, and a mark when entries overlap. The grid is
 * measured first; `fullMonthCells` then gives the dates and blanks, the measured height divided by
 * the number of rows gives the row height, and `chipLimit` turns that into a chip count for each
 * day. Entries come from the caller's function, one call per date, each time the grid is built,
 * and a tap goes back through `onPick`. No state is kept between builds.
 */
#include "screens/12-calendar/calendar_full_month.h"

#include <algorithm>
#include <memory>

#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/12-calendar/day_timeline_layout.h"
#include "screens/12-calendar/entry_chip.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;

View hairline() {
  View line = Rectangle().fill(Theme::borderColor());
  line.frame({.height = 1, .maxWidth = infinity});
  return line;
}

// Speaks at most four titles and counts the rest: six entries end in ", and 2 more". It takes the
// list already sorted, so the titles are heard in the order of the chips.
std::string accessibilityValue(const std::vector<DayEntry>& list, bool overlapping) {
  if (list.empty()) return "Nothing planned";
  std::string value;
  for (std::size_t index = 0; index < std::min<std::size_t>(list.size(), 4); ++index)
    value += (index ? ", " : "") + list[index].title;
  if (list.size() >= 5) value += ", and " + std::to_string(list.size() - 4) + " more";
  if (overlapping) value += ". Two things overlap";
  return value;
}

// Today takes precedence over the selection: it gets the filled circle, and the ring appears only
// on a selected day that is not today. Both shapes are there in each state, clear when unused, and
// the frame is fixed, so selecting a day does not shift the chips below.
View dayNumber(int day, bool isToday, bool isSelected) {
  const DynamicColor accent = Theme::shared().accentColor();
  View number = Text(std::to_string(day));
  number.font(Font::system(12, isToday || isSelected ? FontWeight::bold : FontWeight::medium).monospacedDigit())
      .foregroundStyle(isToday      ? Theme::accentForegroundColor()
                       : isSelected ? accent
                                    : Theme::foregroundColor())
      .frame({.width = 20, .height = 20})
      .background(isToday ? Fill(accent) : Fill(Color::clear()), Shape::circle())
      .overlay(Circle().strokeBorder(isSelected && !isToday ? Fill(accent) : Fill(Color::clear()),
                                     StrokeStyle{.width = 1.5}))
      .padding(Edges::top, 3);
  return number;
}

// Takes the list by value because it sorts it in place.
View dayCell(Date date, int day, std::vector<DayEntry> list, bool isToday, bool isSelected, double rowHeight,
             const std::function<void(Date)>& onPick) {
  // Must come before the chips are chosen: the first `limit.shown` entries are drawn, and these
  // should be the earliest of the day.
  sortDayEntries(list);
  const bool overlapping = !overlappingEntryIds(list).empty();
  const ChipLimit limit = chipLimit(rowHeight, list.size());
  Views chips;
  for (std::size_t index = 0; index < limit.shown; ++index) {
    View chip = EntryChip(list[index]);
    chip.id(list[index].id);
    chips.push_back(std::move(chip));
  }
  if (limit.more) {
    // Counts what has no chip: 5 entries with 3 shown give "+2", and with none shown the line
    // stands alone as "+5".
    View overflow = Text("+" + std::to_string(list.size() - limit.shown));
    overflow.font(Font::system(10, FontWeight::bold))
        .foregroundStyle(Theme::mutedColor())
        .multilineTextAlignment(HorizontalAlignment::center)
        .frame({.maxWidth = infinity, .minHeight = 13});
    chips.push_back(std::move(overflow));
  }
  View column = VStack(2, HorizontalAlignment::center, std::move(chips));
  column.padding(Edges::horizontal, 1.5);
  View label =
      VStack(2, HorizontalAlignment::center, {dayNumber(day, isToday, isSelected), std::move(column), Spacer(0)});
  label.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()});
  // Laid over the corner instead of placed in the column, so the mark takes no height from the
  // chips that `chipLimit` has counted.
  if (overlapping) {
    View mark = ConflictMark(8, Theme::destructiveColor());
    mark.padding(EdgeInsets{4, 0, 0, 2});
    label.overlay(std::move(mark), Alignment::topTrailing());
  }
  label.overlay(hairline(), Alignment::top());
  // The action runs long after this call returns, so it holds its own copies of the callback and
  // the date.
  View cell = Button(std::move(label), [onPick, date] { onPick(date); });
  buttonStyle(cell, "plain");
  cell.accessibilityLabel(spokenDayText(date)).accessibilityValue(accessibilityValue(list, overlapping));
  if (isSelected) cell.accessibilitySelected();
  // The button fills the cell, so a tap anywhere in it picks the day; a plain button's page
  // element centres its label, so the label, however few chips it holds, is set at the top.
  cell.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()});
  return cell;
}

// Stretches like a day cell, so that blanks keep their column's width and the line above the row
// stays unbroken, but ignores taps.
View emptyCell() {
  View cell = Rectangle().fill(Color::clear());
  cell.frame({.maxWidth = infinity, .maxHeight = infinity})
      .overlay(hairline(), Alignment::top())
      .allowsHitTesting(false);
  return cell;
}

}  // namespace

// `month` must be the first day of its month, because both the weekday and the day offsets are
// counted from it. The size of the result is a multiple of 7: five blanks and 31 days make 36
// cells, padded to 42, or six rows.
std::vector<std::optional<Date>> fullMonthCells(Date month) {
  const Calendar calendar = Calendar::current();
  const DateComponents first = calendar.components(month);
  const int days = calendar.daysInMonth(first.year, first.month);
  std::vector<std::optional<Date>> cells;
  if (days == 0) return cells;
  // The new elements are empty optionals, which are the blanks before day 1.
  cells.resize(static_cast<std::size_t>(leadingBlankDays(calendar.weekday(month))));
  for (int day = 1; day <= days; ++day) cells.push_back(calendar.addingDays(day - 1, month));
  while (cells.size() % 7 != 0) cells.push_back(std::nullopt);
  return cells;
}

// A row 100 high gives (100 - 26) / 17, cut to 4. Four entries are then all shown; with five, one
// place goes to the "+N" line, leaving 3 chips and "+2".
ChipLimit chipLimit(double rowHeight, std::size_t count) {
  const int capacity = static_cast<int>((rowHeight - 26) / 17);
  // Raising the capacity to at least 1 shows a single entry even in a very low row, and keeps a
  // negative capacity from becoming a huge unsigned number.
  if (static_cast<std::size_t>(std::max(capacity, 1)) >= count) return {.shown = count, .more = false};
  // With room for one line and two or more entries, no chip is drawn and the count alone remains.
  return {.shown = capacity >= 2 ? static_cast<std::size_t>(capacity - 1) : 0, .more = true};
}

View CalendarFullMonth(Date month, Date today, Date selected, std::function<std::vector<DayEntry>(Date)> entries,
                       std::function<void(Date)> onPick) {
  return Component(
      [month, today, selected, entries = std::move(entries), onPick = std::move(onPick)](ViewContext& context) {
        View grid = GeometryReader(
            [month, today, selected, entries, onPick](Size size) {
              const Calendar calendar = Calendar::current();
              const std::vector<std::optional<Date>> cells = fullMonthCells(month);
              // An empty cell list would give zero rows; the minimum of 1 keeps the division below
              // valid.
              const std::size_t rowCount = std::max<std::size_t>(cells.size() / 7, 1);
              const double rowHeight = size.height / static_cast<double>(rowCount);
              Views rows;
              for (std::size_t row = 0; row * 7 < cells.size(); ++row) {
                Views rowCells;
                for (std::size_t column = 0; column < 7; ++column) {
                  // Within bounds because `fullMonthCells` pads its last row to seven.
                  const std::optional<Date>& date = cells[row * 7 + column];
                  rowCells.push_back(date ? dayCell(*date, calendar.components(*date).day, entries(*date),
                                                    calendar.isSameDay(*date, today),
                                                    calendar.isSameDay(*date, selected), rowHeight, onPick)
                                          : emptyCell());
                }
                // Equal shares of the height rather than fixed heights: rows made for a taller
                // grid must not hold the grid at that height once it is given less.
                View line = HStack(0, VerticalAlignment::center, std::move(rowCells));
                // Clipping keeps chips that are taller than their share from drawing over the next
                // row.
                line.frame({.maxWidth = infinity, .maxHeight = infinity}).clipped();
                rows.push_back(std::move(line));
              }
              return VStack(0, HorizontalAlignment::center, std::move(rows));
            },
            // Until measured, the window less the insets.
            Size{context.environment().windowSize.width - 8, context.environment().windowSize.height});
        grid.padding(Edges::horizontal, 4);
        View rule = hairline();
        rule.padding(Edges::horizontal, 4);
        View view = ZStack(Alignment::top(), {std::move(grid), std::move(rule)});
        view.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()});
        return view;
      });
}

}  // namespace quorvel
