/*
 * Turns one month into a scrolling column of day sections. listedDays gathers and sorts the
 * entries day by day, daySection pairs each result with its badge and card, and entryRow makes
 * each entry a button. Section ids and listScrollTarget both format dates with dayFormatter(),
 * which is how the scroll proxy finds a section. Scrolling happens when the view appears and again
 * when the month changes. The rows share one open callback through a shared pointer.
 */
#include "screens/12-calendar/calendar_list_view.h"

#include <memory>

#include "model/day_key.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/12-calendar/day_timeline_layout.h"
#include "screens/12-calendar/entry_chip.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;
using OpenEntry = std::shared_ptr<const std::function<void(const DayEntry&)>>;

// Today and ordinary days take the same frames, the latter with a clear circle, so the numbers
// stay aligned down the list. The spoken label also says when the day is today, which is otherwise
// shown by colour alone.
View dateBadge(Date date, bool isToday) {
  static const DateFormat weekday = DateFormat::skeleton("EEE");
  const DynamicColor accent = Theme::shared().accentColor();
  View name = Text(text::uppercased(weekday.format(date)));
  name.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
      .foregroundStyle(isToday ? accent : Theme::mutedColor());
  View number = Text(std::to_string(Calendar::current().components(date).day));
  number.font(Font::system(TextStyle::title3).weight(FontWeight::semibold).monospacedDigit())
      .foregroundStyle(isToday ? Theme::accentForegroundColor() : Theme::foregroundColor())
      .frame({.width = 38, .height = 38})
      .background(isToday ? Fill(accent) : Fill(Color::clear()), Shape::circle());
  View badge = VStack(2, HorizontalAlignment::center, {std::move(name), std::move(number)});
  badge.frame({.width = 44})
      .padding(Edges::top, 10)
      .accessibilityCombine()
      .accessibilityLabel(spokenDayText(date) + (isToday ? ", today" : ""))
      .accessibilityHeader();
  return badge;
}

View entryRow(const DayEntry& entry, bool overlapping, const OpenEntry& onOpen) {
  View bar = Capsule().fill(entry.off ? Theme::mutedColor().opacity(0.4) : entry.color);
  bar.frame({.width = 3, .height = 36});

  View title = Text(entry.title);
  title.font(Font::system(TextStyle::body).weight(FontWeight::medium)).lineLimit(1);
  if (entry.off) {
    title.opacity(0.5);
    // A dayOff entry is faded but not struck through, as a line through it would read as if the
    // day off itself were called off.
    if (entry.kind != DayEntry::Kind::dayOff) title.strikethrough();
  }
  // A negative startMin means the entry has no time. The row then shows "No time" for an exam and
  // "All day" for the rest, while the spoken label below takes its wording from timeLabel().
  const std::string time = entry.startMin >= 0                  ? entry.timeLabel()
                           : entry.kind == DayEntry::Kind::exam ? "No time"
                                                                : "All day";
  View timeText = Text(time);
  timeText.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold).monospacedDigit())
      .foregroundStyle(Theme::mutedColor());
  Views meta{std::move(timeText)};
  if (entry.tag) {
    View tag = Text(*entry.tag);
    // The colour hangs on the exact text "Cancelled"; a tag with other wording gets the accent
    // colour.
    tag.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(*entry.tag == "Cancelled" ? Theme::destructiveColor() : Theme::shared().accentColor());
    meta.push_back(std::move(tag));
  }
  if (!entry.detail.empty()) {
    View detail = Text(entry.detail);
    detail.font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
        .foregroundStyle(Theme::mutedColor())
        .lineLimit(1);
    meta.push_back(std::move(detail));
  }
  View texts = VStack(2, HorizontalAlignment::leading,
                      {std::move(title), HStack(6, VerticalAlignment::center, std::move(meta))});

  Views items{std::move(bar), std::move(texts), Spacer()};
  if (overlapping) items.push_back(ConflictMark(13, Theme::destructiveColor()));
  View symbol = views::Image(std::string(kindSymbol(entry.kind)));
  symbol.font(Font::system(13, FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
  items.push_back(std::move(symbol));
  View label = HStack(12, VerticalAlignment::center, std::move(items));
  label.padding(EdgeInsets{11, 16, 11, 16}).foregroundStyle(Theme::foregroundColor());

  // One spoken sentence covers the row, in the order title, time, detail, tag, overlap. The
  // overlap has to be said here because the row shows it only as a mark.
  std::string spoken = entry.title + ", " + entry.timeLabel();
  if (!entry.detail.empty()) spoken += ", " + entry.detail;
  if (entry.tag) spoken += ", " + *entry.tag;
  if (overlapping) spoken += ", overlaps with another";
  // The button keeps its own copy of the entry, because the reference passed in points into a list
  // that is gone once the view is built.
  View row = buttonStyle(Button(std::move(label), [onOpen, entry] { (*onOpen)(entry); }), PressStyle{});
  row.accessibilityLabel(std::move(spoken));
  return row;
}

// An empty list reaches this only for today, since listedDays drops other days without entries.
View daySection(const ListedDay& day, bool isToday, bool filtered, const OpenEntry& onOpen) {
  Views rows;
  if (day.list.empty()) {
    View empty = Text(filtered ? "Nothing to show" : "Nothing planned");
    empty.font(Font::system(TextStyle::body))
        .foregroundStyle(Theme::mutedColor())
        .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
        .padding(16);
    rows.push_back(std::move(empty));
  }
  const std::set<std::string> overlapping = overlappingEntryIds(day.list);
  for (std::size_t index = 0; index < day.list.size(); ++index) {
    const DayEntry& entry = day.list[index];
    if (index > 0) rows.push_back(RowDivider(16));
    View row = entryRow(entry, overlapping.contains(entry.id), onOpen);
    row.id(entry.id);
    rows.push_back(std::move(row));
  }
  View card = cardSurface(VStack(0, HorizontalAlignment::leading, std::move(rows)), Theme::surfaceColor(), 20);
  View section = HStack(12, VerticalAlignment::top, {dateBadge(day.date, isToday), std::move(card)});
  section.padding(EdgeInsets{6, 20, 6, 20});
  return section;
}

}  // namespace

// `month` must be the first day of its month, because days are counted from it: number 10 adds 9
// days, so March 1 gives March 10. `entries` is called once for each day of the month, and the
// result is in date order, which listScrollTarget relies on.
std::vector<ListedDay> listedDays(Date month, Date today, const std::function<std::vector<DayEntry>(Date)>& entries) {
  const Calendar calendar = Calendar::current();
  const DateComponents first = calendar.components(month);
  std::vector<ListedDay> days;
  for (int number = 1; number <= calendar.daysInMonth(first.year, first.month); ++number) {
    const Date date = calendar.addingDays(number - 1, month);
    std::vector<DayEntry> list = entries(date);
    sortDayEntries(list);
    // Today stays even when empty, so listScrollTarget can fall back to its key and find a section
    // there.
    if (!list.empty() || calendar.isSameDay(date, today)) days.push_back(ListedDay{date, std::move(list)});
  }
  return days;
}

// With today on March 10 and sections for March 3, 10 (empty) and 12, the loop skips the 3rd as
// past and the 10th as empty and returns the key of the 12th.
std::optional<std::string> listScrollTarget(Date month, Date today, const std::vector<ListedDay>& days) {
  const Calendar calendar = Calendar::current();
  const DateComponents shown = calendar.components(month), now = calendar.components(today);
  if (shown.year != now.year || shown.month != now.month) return std::nullopt;
  const Date start = calendar.startOfDay(today);
  for (const ListedDay& day : days)
    if (day.date >= start && !day.list.empty()) return dayFormatter().format(day.date);
  return dayFormatter().format(start);
}

View CalendarListView(Date month, Date today, std::function<std::vector<DayEntry>(Date)> entries, bool filtered,
                      std::function<void(const DayEntry&)> onOpen) {
  auto open = std::make_shared<const std::function<void(const DayEntry&)>>(std::move(onOpen));
  return Component([month, today, entries = std::move(entries), filtered, open](ViewContext& context) {
    static const DateFormat monthName = DateFormat::skeleton("MMMM");
    const Calendar calendar = Calendar::current();
    const std::vector<ListedDay> days = listedDays(month, today, entries);
    Views children;
    if (days.empty()) {
      View empty =
          Text(filtered ? "Nothing to show with this filter" : "Nothing planned in " + monthName.format(month));
      empty.font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center)
          .frame({.maxWidth = infinity})
          .padding(Edges::top, 48);
      children.push_back(std::move(empty));
    }
    for (const ListedDay& day : days) {
      View section = daySection(day, calendar.isSameDay(day.date, today), filtered, open);
      // Has to be the same key format that listScrollTarget returns, or scrollTo would look for an
      // id no section has.
      section.id(dayFormatter().format(day.date));
      children.push_back(std::move(section));
    }
    View stack = LazyVStack(0, std::move(children));
    View content = VStack(0, HorizontalAlignment::center, {std::move(stack), Spacer().frame({.height = 96})});
    const auto scrollTo = context.scrollProxy();
    const auto scrollToToday = [scrollTo, month, today, entries] {
      if (const std::optional<std::string> target = listScrollTarget(month, today, listedDays(month, today, entries)))
        scrollTo(*target, ScrollAnchor::top, false);
    };
    View scroll = ScrollView(Axis::vertical, {std::move(content)});
    // The onChange is needed because the view can stay in place while `month` changes, and then
    // onAppear does not run again. New entries alone do not move the list.
    scroll.scrollIndicators(false)
        .onAppear(scrollToToday)
        .onChange<double>(month.secondsSinceReferenceDate,
                          [scrollToToday](const double&, const double&) { scrollToToday(); });
    return scroll;
  });
}

}  // namespace quorvel
