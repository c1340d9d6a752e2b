// The day agenda: one day's rows in a card under its title and action buttons, and the
// wide month layout that puts the grid beside the agenda of four days.
#include <algorithm>

#include "model/day_key.h"
#include "model/schedule_store.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "screens/13-calendar/calendar_screen_parts.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Builds the same day in three lengths, longest first, as the candidates for `ViewThatFits`, so
// the order decides which is preferred. Each is a single line at its own fixed size, so the fit is
// judged on the full text.
View dayTitle(Date day) {
  Views variants;
  for (const char* skeleton : {"EEEEdMMMM", "EEEdMMM", "EEEd"}) {
    variants.push_back(Text(DateFormat::skeleton(skeleton).format(day))
                           .font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
                           .tracking(-0.2)
                           .lineLimit(1)
                           .fixedSize());
  }
  View title = ViewThatFits(Axis::horizontal, std::move(variants));
  title.accessibilityHeader();
  return title;
}

}  // namespace

// Builds one day from `agendaRows`: the title and action buttons above a card. The card holds
// either the rows or one line of text, so it is not left blank on a free day.
View CalendarScreenParts::daySection(Date day) const {
  std::vector<AgendaRow> rows = agendaRows(day);
  const std::string dayKey = dayFormatter().format(day);

  View header = HStack(8, VerticalAlignment::center,
                       {dayTitle(day), Spacer(), HStack(6, VerticalAlignment::center, dayActions(day))});
  header.padding(EdgeInsets{.top = 16, .leading = 20, .bottom = 8, .trailing = 20});

  Views cardRows;
  // The text depends on why the day is empty, so it is given the filter state, whether there are
  // classes, the term and the day's key.
  if (rows.empty()) {
    View empty = Text(agendaEmptyText({.filtered = filtered(), .hasClasses = !model->schedule.classes().empty()},
                                      model->schedule.overrides.term(), dayKey))
                     .font(Font::system(TextStyle::body))
                     .foregroundStyle(Theme::mutedColor());
    empty.frame({.maxWidth = infinity}).padding(Edges::vertical, 28);
    cardRows.push_back(std::move(empty));
  }
  for (std::size_t position = 0; position < rows.size(); ++position) {
    Views pieces;
    // The divider belongs to the row below it, so three rows get two dividers and neither end of
    // the card has one.
    if (position > 0) pieces.push_back(RowDivider(20));
    pieces.push_back(rowView(rows[position]));
    View row = VStack(0, HorizontalAlignment::center, std::move(pieces));
    // The id comes from the row and not from its position, so a row keeps its identity when others
    // appear before it.
    row.id(agendaRowID(rows[position]));
    cardRows.push_back(std::move(row));
  }
  View rowsStack = VStack(0, HorizontalAlignment::center, std::move(cardRows));
  rowsStack.frame({.maxWidth = infinity});
  View card = cardSurface(std::move(rowsStack), Theme::surfaceColor(), 20);
  card.padding(Edges::horizontal, 20);
  View section = VStack(0, HorizontalAlignment::leading, {std::move(header), std::move(card)});
  section.frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return section;
}

// Puts the month grid and the agenda side by side. The agenda has a fixed width and the grid
// column takes the rest.
View CalendarScreenParts::monthWithAgenda(double width) const {
  // Three tenths of the width, but at least 340: a width of 1000 gives 340 and one of 1400 gives
  // 420.
  const double agendaWidth = std::max(0.3 * width, 340.0);
  View weekdays = weekdayRow();
  weekdays.padding(EdgeInsets{.leading = 20, .bottom = 4, .trailing = 20});
  View grid = monthGrid();
  grid.padding(Edges::horizontal, 20);
  View column = VStack(0, HorizontalAlignment::center, {headerBar(), std::move(weekdays), std::move(grid), Spacer()});
  column.padding(Edges::bottom, 16).frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()});
  // Measured on the framed column, so the stored height includes the header bar and the weekday
  // row as well as the grid.
  column.onGeometryChange([height = gridAreaHeight](Size measured) { height.set(measured.height); });

  const Calendar calendar = Calendar::current();
  Views agenda{appleBannerBlock()};
  for (int offset = 0; offset < 4; ++offset) {
    // Days are added through the calendar, so the agenda runs on across a month's end: from March
    // 30 it shows March 30 and 31, then April 1 and 2.
    View section = daySection(calendar.addingDays(offset, selectedDay()));
    // The id names the place in the agenda and not the date, so choosing another day refills the
    // same four sections.
    section.id("agenda-" + std::to_string(offset));
    agenda.push_back(std::move(section));
  }
  View agendaStack = VStack(0, HorizontalAlignment::center, std::move(agenda));
  agendaStack.padding(EdgeInsets{.top = 22, .bottom = 24}).frame({.width = agendaWidth});
  View scroller = ScrollView(Axis::vertical, {std::move(agendaStack)});
  // As tall as the page, so that the agenda scrolls on its own beside the grid.
  scroller.scrollIndicators(false).frame({.width = agendaWidth, .maxHeight = infinity});
  return HStack(0, VerticalAlignment::top, {std::move(column), std::move(scroller)});
}

}  // namespace quorvel
