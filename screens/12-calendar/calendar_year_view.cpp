/*
 * Draws a year as twelve month cards in a scrolling grid and builds each card only when its place
 * is shown. The page takes today from the app's clock, picks the column count from the measured
 * width and lays out placeholders; each lazy cell then swaps its placeholder for a real card,
 * which asks `load` for a count per day and hands it to the day's tile for the tint. Placeholder
 * and card share no layout code, so their heights have to be kept equal by hand.
 */
#include "screens/12-calendar/calendar_year_view.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/12-calendar/calendar_entries.h"
#include "screens/12-calendar/calendar_full_month.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;

// Monday first, to match the blanks that `leadingBlankDays` puts before the 1st; the cards show
// just the initial.
constexpr const char* weekdayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Today's tile is solid accent whatever its count, so there the count survives only in the
// accessibility label. Other tiles carry it in the tint's opacity.
View dayTile(Date date, int dayNumber, int count, bool isToday, const DynamicColor& accent,
             const std::function<void(Date)>& onPickDay) {
  View number = Text(std::to_string(dayNumber));
  number.font(Font::system(12, isToday ? FontWeight::bold : FontWeight::regular).monospacedDigit())
      .foregroundStyle(isToday ? Theme::accentForegroundColor() : Theme::foregroundColor())
      .frame({.maxWidth = infinity, .minHeight = 30})
      .background(isToday ? accent : accent.opacity(heatIntensity(count)), Shape::roundedRectangle(8));
  // The callback and the date are captured by value, since the tap comes long after this function
  // has returned.
  View tile = Button(std::move(number), [onPickDay, date] { onPickDay(date); });
  buttonStyle(tile, "plain");
  tile.accessibilityLabel(spokenDayText(date) + (count >= 1 ? ", " + std::to_string(count) + " things" : ""));
  return tile;
}

View monthCard(int year, int month, Date today, const std::function<int(Date)>& load,
               const std::function<void(Date)>& onPickDay, const std::function<void(Date)>& onPickMonth) {
  // Static, so the format is made once and shared by all the cards.
  static const DateFormat monthName = DateFormat::skeleton("MMMM");
  const Calendar calendar = Calendar::current();
  const Date first = calendar.date(year, month, 1).value_or(calendar.startOfDay(today));
  const DateComponents firstParts = calendar.components(first);
  const int dayCount = calendar.daysInMonth(firstParts.year, firstParts.month);
  // A day count that is not positive falls back to 30; `emptyCard` does the same, which keeps both
  // heights equal.
  const int days = dayCount > 0 ? dayCount : 30;
  // Blank cells push the 1st under its weekday: a month starting on a Wednesday needs two.
  const int lead = leadingBlankDays(calendar.weekday(first));
  const DateComponents todayParts = calendar.components(today);
  // The year is compared too, or the same month of another year would be marked as current.
  const bool isCurrentMonth = firstParts.year == todayParts.year && firstParts.month == todayParts.month;
  const DynamicColor accent = Theme::shared().accentColor();

  View name = Text(monthName.format(first));
  name.font(Font::system(16, FontWeight::semibold)).foregroundStyle(isCurrentMonth ? accent : Theme::foregroundColor());
  View nameButton = Button(std::move(name), [onPickMonth, first] { onPickMonth(first); });
  buttonStyle(nameButton, "plain");

  Views letters;
  for (const char* weekday : weekdayNames) {
    View letter = Text(std::string(1, weekday[0]));
    letter.font(Font::system(10, FontWeight::semibold))
        .foregroundStyle(Theme::mutedColor())
        .frame({.maxWidth = infinity});
    letters.push_back(std::move(letter));
  }

  Views cells;
  // Blanks and days share one index. With two blanks, index 2 is day 1 and index 32 is day 31.
  for (int index = 0; index < lead + days; ++index) {
    View cell = index < lead ? Rectangle().fill(Color::clear()) : [&] {
      const Date date = calendar.addingDays(index - lead, first);
      const int dayNumber = index - lead + 1;
      const bool isToday = isCurrentMonth && dayNumber == todayParts.day;
      // `load` runs once for each day of the month, here, while the card is being built.
      return dayTile(date, dayNumber, load(date), isToday, accent, onPickDay);
    }();
    // The same 30 pt as a tile's minimum height, so a first week with blanks is no lower than the
    // others.
    if (index < lead) cell.frame({.height = 30});
    cell.id(std::to_string(index));
    cells.push_back(std::move(cell));
  }
  View grid = LazyVGrid(std::vector<GridColumn>(7, GridColumn{}), std::move(cells), 2);

  View card =
      VStack(8, HorizontalAlignment::leading,
             {std::move(nameButton), HStack(0, VerticalAlignment::center, std::move(letters)), std::move(grid)});
  card.padding(14)
      .frame({.maxWidth = infinity, .alignment = Alignment::topLeading()})
      .background(Theme::surfaceColor(), Shape::roundedRectangle(18));
  return card;
}

// The place of a month's card before it is built: its surface at the height the card will have.
View emptyCard(int year, int month) {
  const Calendar calendar = Calendar::current();
  const std::optional<Date> first = calendar.date(year, month, 1);
  const int dayCount = calendar.daysInMonth(year, month);
  const int lead = first ? leadingBlankDays(calendar.weekday(*first)) : 0;
  // Adding 6 before the division rounds up to whole weeks: 2 blanks and 31 days make 39 / 7 = 5
  // rows, 5 blanks and 31 days make 42 / 7 = 6.
  const int weeks = (lead + (dayCount > 0 ? dayCount : 30) + 6) / 7;
  // The padding, the month's name, the weekday letters and the tiles with their gaps.
  const double height = 14 + 20 + 8 + 13 + 8 + weeks * 30 + (weeks - 1) * 2 + 14;
  View card = Rectangle().fill(Color::clear());
  card.frame({.height = height, .maxWidth = infinity}).background(Theme::surfaceColor(), Shape::roundedRectangle(18));
  return card;
}

}  // namespace

// The limits themselves belong to the smaller count: 1150 gives three columns, 760 gives two.
int yearColumns(double width) { return width > 1150 ? 4 : width > 760 ? 3 : 2; }

// The cap is reached at four entries, where 0.16 + 0.4 would be 0.56. Zero is handled apart
// because the formula would still give it 0.16.
double heatIntensity(int count) { return count == 0 ? 0 : std::min(0.16 + 0.1 * count, 0.55); }

View CalendarYearView(int year, std::function<int(Date)> load, std::function<void(Date)> onPickDay,
                      std::function<void(Date)> onPickMonth) {
  return Component([year, load = std::move(load), onPickDay = std::move(onPickDay),
                    onPickMonth = std::move(onPickMonth)](ViewContext& context) {
    // Today comes from the app model's clock, not the system's, and is cut to the start of the
    // day.
    const Date today = Calendar::current().startOfDay(appModel(context).clock->date());
    return GeometryReader(
        [year, load, onPickDay, onPickMonth, today](Size size) {
          // A card and its day tiles are built once the page shows its place, so the days
          // of months never scrolled to are never counted.
          Views cards;
          for (int month = 1; month <= 12; ++month) {
            View placeholder = emptyCard(year, month);
            // The same 4 pt below as the finished card gets, so the swap leaves the row's height
            // alone.
            placeholder.padding(Edges::bottom, 4).id("empty-" + std::to_string(month));
            // The builder captures copies because it runs after this loop, and perhaps the whole
            // layout closure, has finished.
            cards.push_back(LazyCell(std::to_string(month), std::move(placeholder), [=] {
              View card = monthCard(year, month, today, load, onPickDay, onPickMonth);
              card.padding(Edges::bottom, 4);
              return card;
            }));
          }
          const std::vector<GridColumn> columns(static_cast<std::size_t>(yearColumns(size.width)), GridColumn{});
          // The grid spaces rows and columns alike: each card adds 4 pt below to part the rows by 22.
          View grid = LazyVGrid(columns, std::move(cards), 18, VerticalAlignment::top);
          grid.padding(EdgeInsets{8, 24, 28, 24});
          View scroll = ScrollView(Axis::vertical, {std::move(grid)});
          scroll.scrollIndicators(false);
          return scroll;
        },
        context.environment().windowSize);
  });
}

}  // namespace quorvel
