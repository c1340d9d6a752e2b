/*
 * Lays out a month grid next to or above a short list of plans, working everything out from the
 * entry and the config each time body runs. cells decides which dates the grid holds, and its
 * length also sets row heights and how many list rows fit under the large grid. focus picks the
 * day for the list, and marks picks what each cell draws. Both filter items through contentFlags,
 * so the grid and the list agree on which kinds of item count.
 */
#include "widgets/planning/month_widget_view.h"

#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

using namespace views;

namespace {

std::string monthFormatted(Date date, std::string_view skeleton) { return DateFormat::skeleton(skeleton).format(date); }

}  // namespace

// Starts with the item categories on and switches off what the chosen content leaves out. The
// calendar choice drops only classes, so exams stay in it. The custom choice hands the same flags
// to applyChosenCategories to be edited in place.
WContentFlags MonthWidgetView::contentFlags(const MonthConfig& config) {
  WContentFlags flags{.classes = true,
                      .events = true,
                      .exams = true,
                      .meetups = true,
                      .apple = true,
                      .showSkipped = false,
                      .changes = false};
  switch (config.content.value) {
    case WContent::everything: break;
    case WContent::classes: flags.events = flags.exams = flags.meetups = flags.apple = false; break;
    case WContent::calendar: flags.classes = false; break;
    case WContent::custom: applyChosenCategories(config.categories, flags); break;
  }
  return flags;
}

// The next month is counted from the first of this one, not from today, so a date such as January
// 31 has no missing day to run into: January 1 moves to February 1. If the calendar can't build
// the first, today stands in for it.
Date MonthWidgetView::monthStart() const {
  const Calendar calendar = Calendar::current();
  const Date today = entry.selectedDayDate();
  const DateComponents parts = calendar.components(today);
  const Date first = calendar.date(parts.year, parts.month, 1).value_or(today);
  return config.month.value == WMonthChoice::next ? calendar.addingMonths(1, first) : first;
}

std::vector<std::optional<Date>> MonthWidgetView::cells() const {
  const Calendar calendar = Calendar::current();
  const Date start = monthStart();
  const DateComponents parts = calendar.components(start);
  const int days = calendar.daysInMonth(parts.year, parts.month);
  // Without a day count there is no grid to fill; grid then draws just the row of weekday letters.
  if (days == 0) return {};
  // weekday counts from Sunday as 1, and this turns it into the number of blanks before the first.
  // A Monday start gives (2 + 5) % 7 = 0, a Saturday (7 + 5) % 7 = 5 and a Sunday 6.
  std::vector<std::optional<Date>> cells((calendar.weekday(start) + 5) % 7, std::nullopt);
  for (int d = 1; d <= days; ++d) cells.emplace_back(calendar.addingDays(d - 1, start));
  // Pads the last week. 5 blanks and 31 days make 36 cells, so 6 more bring them to 42. The outer
  // % 7 keeps a month that already ends on a Sunday from gaining an empty week.
  cells.resize(cells.size() + (7 - cells.size() % 7) % 7, std::nullopt);
  return cells;
}

// For the current month, what remains of today wins, then the nearest of the following ten days
// that has items. That search isn't held to the month: from March 25 it reaches April 4. For the
// next month, the earliest day with items is taken. An empty result tells body to show its message
// for no plans.
std::optional<MonthWidgetView::Focus> MonthWidgetView::focus() const {
  const WContentFlags flags = contentFlags(config);
  if (config.month.value == WMonthChoice::current) {
    if (std::vector<WItem> left = entry.remainingItemsToday(flags); !left.empty())
      return Focus{.date = entry.dayDate(0), .items = std::move(left), .label = "Today"};
    for (int n = 1; n <= 10; ++n) {
      const Date date = entry.dayDate(n);
      if (std::vector<WItem> items = liveItems(entry.items(date, flags)); !items.empty())
        return Focus{.date = date, .items = std::move(items), .label = dayLabel(entry, n, WeekdayName::full)};
    }
    return std::nullopt;
  }
  // Cells are in date order after the leading blanks, so the first match is the earliest day.
  for (const std::optional<Date>& cell : cells())
    if (cell)
      if (std::vector<WItem> items = liveItems(entry.items(*cell, flags)); !items.empty())
        return Focus{.date = *cell, .items = std::move(items), .label = monthFormatted(*cell, "EEEEd")};
  return std::nullopt;
}

// A cell has room for three marks: an exam square and a meetup capsule take one place each, and
// dots fill what remains. Today keeps only the exam square beside its highlighted number. With the
// next month shown, today and past stay false, so no number is highlighted or faded.
MonthWidgetView::Marks MonthWidgetView::marks(Date date) const {
  const Calendar calendar = Calendar::current();
  const Date today = entry.selectedDayDate();
  Marks marks;
  if (config.month.value == WMonthChoice::current) {
    marks.today = calendar.isSameDay(date, today);
    // A Date also carries a time, so an earlier hour of the same day would count as past without
    // the first test.
    marks.past = !marks.today && date < today;
  }
  std::vector<WItem> others;
  bool meetups = false;
  for (const WItem& item : liveItems(entry.items(date, contentFlags(config)))) {
    if (item.kind == WItem::Kind::dayOff) continue;
    if (item.kind == WItem::Kind::exam) {
      // Only the first exam is kept; later ones on the same day don't turn into dots.
      if (!marks.exam) marks.exam = item;
    } else if (item.kind == WItem::Kind::meetup) {
      meetups = true;
    } else {
      others.push_back(item);
    }
  }
  marks.meetup = meetups && !marks.today;
  if (!marks.today) {
    // With an exam and a meetup this is 1, with one of them 2, with neither 3. Items beyond that
    // are dropped without a sign in the cell.
    const std::size_t room = 1 + (marks.exam ? 0 : 1) + (meetups ? 0 : 1);
    for (std::size_t i = 0; i < others.size() && i < room; ++i) marks.dots.push_back(others[i]);
  }
  return marks;
}

// The accent colour comes from the environment, which is at hand only when the component is built.
// The closure therefore holds its own copy of the whole view, and doesn't depend on this object
// living until then.
View MonthWidgetView::dayCell(Date date, bool large, double cellHeight, double fontSize) const {
  return Component([view = *this, date, large, cellHeight, fontSize](ViewContext& context) {
    const DynamicColor accent = wAccent(context.environment());
    const Marks marks = view.marks(date);
    View number =
        Text(monthFormatted(date, "d"))
            .font(Font::system(fontSize, marks.today ? FontWeight::bold : FontWeight::medium).monospacedDigit());
    number.foregroundStyle(marks.today ? Theme::accentForegroundColor() : Theme::foregroundColor())
        .opacity(marks.past ? 0.4 : 1);
    number.frame({.width = fontSize * 1.7, .height = fontSize * 1.2});
    // The circle is taller than the number's frame, 17.85 against 12.6 at font size 10.5. It sits
    // in the background so that today's number keeps the same frame as the others.
    if (marks.today)
      number.background(
          Circle().fill(accent).widgetAccentable().frame({.width = fontSize * 1.7, .height = fontSize * 1.7}),
          Alignment::center());
    Views row;
    const double mark = large ? 5 : 3.5;
    if (marks.exam) row.push_back(RoundedRectangle(1).fill(marks.exam->color).frame({.width = mark, .height = mark}));
    if (marks.meetup)
      row.push_back(
          Capsule().fill(accent).widgetAccentable().frame({.width = large ? 8.0 : 5.0, .height = large ? 4.0 : 3.0}));
    const double dot = large ? 4.5 : 3.5;
    for (const WItem& item : marks.dots) {
      View shape = item.kind == WItem::Kind::apple ? Circle().strokeBorder(item.color, StrokeStyle{.width = 1})
                                                   : Circle().fill(item.color);
      row.push_back(shape.frame({.width = dot, .height = dot}).id(item.id));
    }
    View markRow = HStack(2, VerticalAlignment::center, std::move(row));
    // The height is fixed even when the row is empty, so numbers stay level between days with and
    // without marks.
    markRow.frame({.height = mark}).opacity(marks.past ? 0.4 : 1);
    View cell = VStack(large ? -1.5 : -1, HorizontalAlignment::center, {std::move(number), std::move(markRow)});
    return cell.frame({.maxWidth = infinity})
        .frame({.height = cellHeight, .alignment = large ? Alignment::top() : Alignment::center()});
  });
}

View MonthWidgetView::grid(GridSize size, const std::vector<std::optional<Date>>& cells) const {
  const bool large = size == GridSize::large;
  const double fontSize = large ? 10.5 : 9.5;
  const bool sixWeeks = cells.size() > 35;
  // Rows shrink when there are six, which keeps the grid's height nearly steady: 6 × 15.5 = 93
  // against 5 × 18 = 90 in the small grid, before the gaps.
  const double cellHeight = large ? (sixWeeks ? 32 : 36) : (sixWeeks ? 15.5 : 18);
  static const char* const letters[] = {"M", "T", "W", "T", "F", "S", "S"};
  Views header;
  for (int i = 0; i < 7; ++i) {
    View letter =
        Text(letters[i]).font(Font::system(fontSize * 0.78, FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
    // T and S each occur twice, so the id is made from the column and not from the letter.
    header.push_back(letter.frame({.maxWidth = infinity}).id("letter-" + std::to_string(i)));
  }
  Views rows{HStack(0, VerticalAlignment::center, std::move(header)).padding(Edges::bottom, 2)};
  // Reads seven cells per pass without a bounds check, so the vector must hold whole weeks, as
  // cells returns them.
  for (std::size_t week = 0; week * 7 < cells.size(); ++week) {
    Views row;
    for (std::size_t column = 0; column < 7; ++column) {
      const std::optional<Date>& cell = cells[week * 7 + column];
      // A blank takes the same height and flexible width as a day, which keeps the columns
      // aligned.
      row.push_back(cell ? dayCell(*cell, large, cellHeight, fontSize)
                         : Spacer(0).frame({.height = cellHeight, .maxWidth = infinity}));
    }
    rows.push_back(HStack(0, VerticalAlignment::center, std::move(row)).id("week-" + std::to_string(week)));
  }
  return VStack(large ? 0 : 2.5, HorizontalAlignment::center, std::move(rows));
}

View MonthWidgetView::body() const {
  const std::vector<std::optional<Date>> days = cells();
  const std::optional<Focus> shown = focus();
  // Rows get the current minute only when the focus is the selected day; for other days there is
  // no current time to compare with.
  const auto nowFor = [&](const Focus& focus) {
    return Calendar::current().isSameDay(focus.date, entry.selectedDayDate())
               ? std::optional(static_cast<int>(entry.wholeMinute()))
               : std::nullopt;
  };
  const Date start = monthStart();
  if (family == WidgetFamily::systemLarge) {
    const WContentFlags flags = contentFlags(config);
    Views legend;
    // The legend follows the flags, not the items: an enabled category is listed even in a month
    // that has none of it.
    if (flags.exams)
      legend.push_back(
          HStack(3, VerticalAlignment::center,
                 {RoundedRectangle(1).fill(Theme::mutedColor()).frame({.width = 5, .height = 5}), Text("Exam")}));
    if (flags.meetups)
      legend.push_back(Component([](ViewContext& context) {
        return HStack(
            3, VerticalAlignment::center,
            {Capsule().fill(wAccent(context.environment())).widgetAccentable().frame({.width = 8, .height = 4}),
             Text("Meetup")});
      }));
    View legendRow = HStack(8, VerticalAlignment::center, std::move(legend));
    legendRow.font(Font::system(10, FontWeight::medium)).foregroundStyle(Theme::mutedColor());
    View header =
        HStack(8, VerticalAlignment::firstTextBaseline,
               {Text(monthFormatted(start, "MMMM")).font(Font::system(20, FontWeight::semibold)).tracking(-0.2),
                Text(monthFormatted(start, "y"))
                    .font(Font::system(20, FontWeight::semibold))
                    .foregroundStyle(Theme::mutedColor()),
                Spacer(), std::move(legendRow)});
    View panel = Text("Nothing planned this month yet.")
                     .font(Font::system(12, FontWeight::medium))
                     .foregroundStyle(Theme::mutedColor())
                     .padding(Edges::top, 10);
    if (shown) {
      Views rows;
      // A sixth week takes the space of one list row, so two fit in place of three.
      const std::size_t most = days.size() > 35 ? 2 : 3;
      for (std::size_t i = 0; i < shown->items.size() && i < most; ++i)
        rows.push_back(WItemRow(shown->items[i], nowFor(*shown), 12.5).frame({.height = 32}));
      // The tile's text depends on the exact "Today" label that focus sets, so the two strings
      // must change together.
      panel =
          HStack(11, VerticalAlignment::top,
                 {WDateTile(shown->date, shown->label == "Today" ? std::optional<std::string>("Today") : std::nullopt,
                            36, DateTileTone::accent),
                  VStack(0, HorizontalAlignment::leading, std::move(rows))});
      panel.padding(Edges::top, 9);
    }
    return VStack(0, HorizontalAlignment::leading,
                  {std::move(header), grid(GridSize::large, days).padding(Edges::top, 8),
                   WDivider(0).padding(Edges::top, 4), std::move(panel), Spacer(0)})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  }
  // Any family other than systemLarge gets this side-by-side layout.
  View left =
      VStack(3, HorizontalAlignment::leading, {WLabel(monthFormatted(start, "MMMM")), grid(GridSize::small, days)});
  Views right;
  if (shown) {
    Views rows;
    for (std::size_t i = 0; i < shown->items.size() && i < 3; ++i)
      rows.push_back(WItemRow(shown->items[i], nowFor(*shown), 11.5, {.timeColumn = false}));
    right = {WCaption(shown->label),
             Text(monthFormatted(shown->date, "MMMMd"))
                 .font(Font::system(15, FontWeight::semibold))
                 .tracking(-0.2)
                 .padding(Edges::top, 1),
             VStack(7, HorizontalAlignment::leading, std::move(rows)).padding(Edges::top, 8), Spacer(0)};
  } else {
    right = {WInvite(QuorGlyphKind::calendar, "A clear month", "Nothing planned yet.", std::nullopt, std::nullopt,
                     InviteSize::compact)};
  }
  View panel = VStack(0, HorizontalAlignment::leading, std::move(right));
  panel.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  return HStack(14, VerticalAlignment::top, {left.frame({.width = 150}), std::move(panel)})
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

}  // namespace quorvel
