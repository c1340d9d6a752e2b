/*
 * Builds the picture of one day for the small, medium and large widget. The configuration decides
 * first which kinds of items count and whether today or tomorrow is shown; that offset then steers
 * the items, the titles and the current minute. body picks a layout by family and style: the lists
 * get their rows from fittedRows, cut to a height, while the hour scales work from the live items,
 * largeHours and timelineFocus. Where the shown day is empty, or the large list has room to spare,
 * nextPlannedDay supplies a later day. The methods share only family, entry and config and change
 * none of them, so their order does not matter.
 */
#include "widgets/planning/day_widget_view.h"

#include <algorithm>
#include <cmath>

#include "platform/time/date_format.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/planning/day_timeline.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

using namespace views;

namespace {

// The skeleton only names the wanted fields; the formatter chooses their order and separators, so
// "EEEEdMMM" comes out as "Wednesday, Mar 12".
std::string dayFormatted(Date date, std::string_view skeleton) { return DateFormat::skeleton(skeleton).format(date); }

View dayMuted(const std::string& text, double size) {
  return Text(text).font(Font::system(size, FontWeight::medium)).foregroundStyle(Theme::mutedColor());
}

// A missing start is what makes an item all-day here, the same test that parts chips from tiles in
// largeTimeline.
std::string dayStartText(const WItem& item) { return item.start ? clockOf(*item.start) : "All day"; }

// The end minute itself counts as finished: a class ending at 600 is over at 10:00. An item
// without an end is finished from the minute it starts, one without a start never is. smallItems
// and timelineFocus treat a missing end differently.
bool dayIsFinished(const WItem& item, int now) { return item.start && now >= item.end.value_or(*item.start); }

}  // namespace

// The kinds start switched off and the chosen content turns its own on. `changes` is set only
// where classes themselves are not listed: in the calendar content and in a custom choice without
// classes. Skipped items depend on the off style alone, whatever the content.
WContentFlags DayWidgetView::contentFlags(const DayConfig& config) {
  WContentFlags flags{.classes = false,
                      .events = false,
                      .exams = false,
                      .meetups = false,
                      .apple = false,
                      .showSkipped = config.off.value == WOffStyle::dim,
                      .changes = false};
  switch (config.content.value) {
    case WContent::everything: flags.classes = flags.events = flags.exams = flags.meetups = flags.apple = true; break;
    case WContent::classes: flags.classes = true; break;
    case WContent::calendar: flags.events = flags.exams = flags.meetups = flags.apple = flags.changes = true; break;
    case WContent::custom:
      applyChosenCategories(config.categories, flags);
      // Has to follow applyChosenCategories, which settles flags.classes.
      flags.changes = !flags.classes;
      break;
  }
  return flags;
}

// An item brings its own id. A gap has none, so it is named by its start minute: free time from
// 12:00 is "gap-720".
std::string DayWidgetView::rowID(const Row& row) {
  if (const auto* item = std::get_if<WItem>(&row)) return item->id;
  return "gap-" + std::to_string(std::get<Gap>(row).start);
}

int DayWidgetView::shownOffset() const {
  switch (config.day.value) {
    case WDayChoice::today: return 0;
    case WDayChoice::tomorrow: return 1;
    // Asks with the same flags that dayItems uses, so the decision concerns the kinds of items
    // this widget lists.
    case WDayChoice::automatic: return isDayOver(entry, contentFlags(config)) ? 1 : 0;
  }
  return 0;
}

// Tomorrow has no current minute, which keeps its items from being measured against today's clock:
// without a value fittedRows and smallItems drop nothing and focusRow shows no timer.
std::optional<int> DayWidgetView::nowMinute() const {
  if (shownOffset() == 1) return std::nullopt;
  return static_cast<int>(entry.wholeMinute());
}

// May contain skipped items, when the flags ask for them. fittedRows uses this list so that they
// get rows; the counts, hours and focus go through liveItems instead.
std::vector<WItem> DayWidgetView::dayItems() const {
  return entry.items(entry.dayDate(shownOffset()), contentFlags(config));
}

// The qualifier is needed: inside the class the bare name finds this member, which takes no
// arguments and hides the free function.
std::vector<WItem> DayWidgetView::liveItems() const { return quorvel::liveItems(dayItems()); }

std::string DayWidgetView::dayTitle() const {
  if (shownOffset() == 1) return "Tomorrow";
  return dayFormatted(entry.dayDate(0), "EEEE");
}

std::string DayWidgetView::countSummary() const {
  int classes = 0;
  int others = 0;
  for (const WItem& item : liveItems()) (item.kind == WItem::Kind::cls ? classes : others) += 1;
  std::vector<std::string> parts;
  if (classes > 0) parts.push_back(std::to_string(classes) + (classes == 1 ? " class" : " classes"));
  if (others >= 1) {
    // "more" needs classes to be more than, either counted or at least part of the content. One
    // event alone in the calendar content is "1 thing"; next to one class it is "1 more".
    const bool more = contentFlags(config).classes || classes > 0;
    parts.push_back(std::to_string(others) + (more ? " more" : others == 1 ? " thing" : " things"));
  }
  std::string summary;
  for (const std::string& part : parts) summary += (summary.empty() ? "" : " \u00b7 ") + part;
  return summary;
}

// Works in three passes: drop the finished items except the last, put gaps between the others,
// then take rows from the top while they fit. The heights are only added up here; the list layouts
// set the frames themselves, so a new row height has to be changed in both places.
DayWidgetView::FittedRows DayWidgetView::fittedRows(double itemHeight, double gapHeight, double available) const {
  std::vector<WItem> items = dayItems();
  if (const std::optional<int> now = nowMinute()) {
    std::vector<std::string> finished;
    for (const WItem& item : items)
      if (dayIsFinished(item, *now)) finished.push_back(item.id);
    // Only the last finished item in list order stays, as a reminder of what came before. A single
    // finished item is already that one.
    if (finished.size() >= 2)
      std::erase_if(items, [&](const WItem& item) {
        return item.id != finished.back() && std::ranges::find(finished, item.id) != finished.end();
      });
  }
  std::vector<Row> rows;
  std::optional<int> cursor;
  for (const WItem& item : items) {
    const bool live = isLive(item);
    // Free time runs from the furthest end so far to the start of a live item and must last 30
    // minutes: after an end at 600, a start at 629 makes no gap and one at 630 does. The cursor is
    // empty until a live item with an end has passed, so no gap opens the day.
    if (config.free.value && item.start && cursor && *item.start - *cursor >= 30 && live)
      rows.emplace_back(Gap{*cursor, *item.start});
    rows.emplace_back(item);
    // The maximum keeps a long item's end when a shorter one overlaps it: after 09:00–12:00 and
    // 10:00–11:00 the cursor stays at 720. Skipped items do not move it, so their time counts as
    // free.
    if (item.end && live) cursor = std::max(*item.end, cursor.value_or(0));
  }
  FittedRows fitted;
  double total = 0;
  for (const Row& row : rows) {
    total += std::holds_alternative<Gap>(row) ? gapHeight : itemHeight;
    // Stops at the first row that does not fit, even if a lower one further down would, so the
    // rows remain an unbroken run. With heights 34 and 26 in 100, item, gap, item take 94 and
    // another gap would make 120.
    if (total > available) break;
    fitted.rows.push_back(row);
  }
  // A gap leads to the item after it and means nothing once that item is cut off. Two gaps are
  // never adjacent, so removing one is enough.
  if (!fitted.rows.empty() && std::holds_alternative<Gap>(fitted.rows.back())) fitted.rows.pop_back();
  const auto kept =
      std::ranges::count_if(fitted.rows, [](const Row& row) { return std::holds_alternative<WItem>(row); });
  // Measured against the items left after the finished ones were dropped, so those are not
  // reported as hidden; gaps are not counted either.
  fitted.hidden = static_cast<int>(items.size()) - static_cast<int>(kept);
  return fitted;
}

std::optional<DayWidgetView::PlannedDay> DayWidgetView::nextPlannedDay() const {
  // The limit is on the offset, not on the number of days tried: from today 14 days are searched,
  // from tomorrow 13. A returned day has at least one item, which smallNextPanel relies on when it
  // reads the front.
  for (int k = shownOffset() + 1; k <= 14; ++k) {
    const Date date = entry.dayDate(k);
    std::vector<WItem> items = quorvel::liveItems(entry.items(date, contentFlags(config)));
    if (!items.empty()) return PlannedDay{.date = date, .offset = k, .items = std::move(items)};
  }
  return std::nullopt;
}

std::vector<WItem> DayWidgetView::smallItems() const {
  std::vector<WItem> list = liveItems();
  // All-day items stay. A timed item without an end goes at any minute of today, the same rule as
  // isOverOnScale.
  if (const std::optional<int> now = nowMinute())
    std::erase_if(list, [now](const WItem& item) { return item.start && (!item.end || *item.end <= *now); });
  // Once today's items are all over, the last two live ones are shown again rather than an empty
  // panel; of four finished classes these are the third and fourth.
  if (list.empty() && shownOffset() == 0) {
    list = liveItems();
    if (list.size() >= 3) list.erase(list.begin(), list.end() - 2);
  }
  if (list.size() >= 3) list.resize(2);
  return list;
}

std::optional<WItem> DayWidgetView::timelineFocus() const {
  std::vector<WItem> timed = liveItems();
  std::erase_if(timed, [](const WItem& item) { return !item.start; });
  if (timed.empty()) return std::nullopt;
  // The loop passes over items without an end, so such an item can only be chosen as the front of
  // the list. Tomorrow, having no current minute, goes straight to the front.
  if (const std::optional<int> now = nowMinute())
    for (const WItem& item : timed)
      if (item.end && *item.end > *now) return item;
  return timed.front();
}

DayWidgetView::HourRange DayWidgetView::largeHours() const {
  std::optional<int> first;
  std::optional<int> last;
  for (const WItem& item : liveItems()) {
    if (!item.start) continue;
    first = std::min(first.value_or(*item.start), *item.start);
    if (item.end) last = std::max(last.value_or(*item.end), *item.end);
  }
  // The start is rounded down and is 8 at the latest; the end is rounded up, capped at 24 and kept
  // at least eight hours below the start. 07:15 to 12:00 gives 7 and 12, raised to 15. Dividing by
  // 60.0 keeps the fraction that ceil needs: 1410 is 23.5 and becomes 24.
  const int lo = first ? std::min(8, *first / 60) : 8;
  const int raw = last ? static_cast<int>(std::ceil(*last / 60.0)) : 18;
  return {.lo = lo, .hi = std::max(std::min(raw, 24), lo + 8)};
}

// Small family, either style.

View DayWidgetView::smallNextPanel() const {
  View moon = QuorGlyph(QuorGlyphKind::moon, 1.9).foregroundStyle(Theme::mutedColor());
  moon.frame({.width = 18, .height = 18});
  View text = WPanelText("Nothing planned", "Enjoy the time off");
  if (const std::optional<PlannedDay> next = nextPlannedDay()) {
    const WItem& first = next->items.front();
    text = WPanelText(first.title,
                      dayLabel(entry, next->offset, WeekdayName::abbreviated) + " \u00b7 " + dayStartText(first));
  }
  return WSmallPanel(40, 46, {std::move(moon), std::move(text)});
}

View DayWidgetView::smallLayout() const {
  const int offset = shownOffset();
  const Date shown = entry.dayDate(offset);
  const std::vector<WItem> list = smallItems();
  // Today's title already is the weekday, so the weekday is passed separately only when the title
  // reads "Tomorrow".
  Views stack{WLabel(dayTitle(), std::nullopt, offset == 1 ? std::optional(dayFormatted(shown, "EEEE")) : std::nullopt),
              WHero(dayFormatted(shown, "d"), dayFormatted(shown, "MMM"), 36).padding(Edges::top, -2), Spacer(6)};
  // Empty only if the shown day has no live items at all, since smallItems falls back on finished
  // ones.
  if (list.empty()) {
    stack.push_back(smallNextPanel());
  } else {
    Views rows;
    for (const WItem& item : list) rows.push_back(WItemRow(item, nowMinute(), 12.5, {.timeColumn = false}));
    stack.push_back(VStack(8, HorizontalAlignment::leading, std::move(rows)));
  }
  return VStack(0, HorizontalAlignment::leading, std::move(stack))
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

// Medium list.

View DayWidgetView::lookAheadBlock(const std::optional<PlannedDay>& day) const {
  const int offset = shownOffset();
  Views lines{Text(offset == 0 ? "Nothing else today" : "Nothing tomorrow")
                  .font(Font::system(16, FontWeight::semibold))
                  .tracking(-0.3)};
  if (day) {
    lines.push_back(WCaption("Next \u00b7 " + dayLabel(entry, day->offset, WeekdayName::full)).padding(Edges::top, 6));
    for (std::size_t i = 0; i < day->items.size() && i < 2; ++i) {
      const WItem& item = day->items[i];
      View line = Text(dayStartText(item) + "  " + item.title).font(Font::system(12, FontWeight::medium)).lineLimit(1);
      lines.push_back(
          HStack(7, VerticalAlignment::center, {WItemStripe(item, 16, ItemTiming::current), std::move(line)})
              .id(item.id));
    }
  } else {
    // The two weeks are the 14-day limit in nextPlannedDay; the text and the limit belong
    // together.
    lines.push_back(dayMuted("Nothing planned in the next two weeks.", 12));
  }
  return HStack(14, VerticalAlignment::center,
                {WDateTile(entry.dayDate(offset), std::nullopt, 58, DateTileTone::accent),
                 VStack(2, HorizontalAlignment::leading, std::move(lines)), Spacer(0)})
      .frame({.maxHeight = infinity});
}

View DayWidgetView::mediumList(const FittedRows& fitted) const {
  std::optional<std::string> trailing;
  // The number of cut items goes first, because the list is then incomplete. The date appears only
  // when nothing was cut and there are no live items to count.
  if (fitted.hidden >= 1) trailing = "+" + std::to_string(fitted.hidden) + " more";
  else if (const std::string summary = countSummary(); !summary.empty()) trailing = summary;
  else trailing = dayFormatted(entry.dayDate(shownOffset()), "dMMM");
  Views stack{WLabel(dayTitle(), std::nullopt, trailing)};
  if (fitted.rows.empty()) {
    stack.push_back(lookAheadBlock(nextPlannedDay()));
  } else {
    Views rows;
    for (const Row& row : fitted.rows) {
      if (const auto* item = std::get_if<WItem>(&row)) {
        rows.push_back(WItemRow(*item, nowMinute(), 13).frame({.height = 34}).id(rowID(row)));
      } else {
        const Gap& gap = std::get<Gap>(row);
        rows.push_back(
            WGapRow(gap.start, gap.end, 12).frame({.height = 26}).padding(Edges::vertical, 2).id(rowID(row)));
      }
    }
    stack.push_back(Spacer(4));
    stack.push_back(VStack(0, HorizontalAlignment::leading, std::move(rows)));
    stack.push_back(Spacer(0));
  }
  return VStack(0, HorizontalAlignment::leading, std::move(stack));
}

// Timeline style.

View DayWidgetView::focusRow(const WItem& item) const {
  std::string detail = item.timeText();
  if (const std::string place = withoutRoomWord(item.place); !place.empty()) detail += " \u00b7 " + place;
  View title = Text(item.title).font(Font::system(14, FontWeight::semibold)).lineLimit(1);
  View line = Text(detail)
                  .font(Font::system(11, FontWeight::medium).monospacedDigit())
                  .foregroundStyle(Theme::mutedColor())
                  .lineLimit(1);
  Views row{WItemStripe(item, 30, ItemTiming::current),
            VStack(1, HorizontalAlignment::leading, {std::move(title), std::move(line)}), Spacer(0)};
  if (const std::optional<int> now = nowMinute(); now && item.start && item.end) {
    const bool started = *now >= *item.start;
    // Counts to the start before the item begins and to the end afterwards, in minutes turned into
    // seconds. At 10:00 a class from 11:00 to 12:00 has target 660, so the timer's date lies (660
    // - 600) * 60 = 3600 seconds after the entry's.
    const double target = started ? *item.end : *item.start;
    View timer = LiveDateText(entry.date + (target - entry.minute) * 60, LiveDateStyle::timer)
                     .font(Font::system(15, FontWeight::semibold).monospacedDigit())
                     .multilineTextAlignment(HorizontalAlignment::trailing);
    timer.frame({.maxWidth = 70, .alignment = Alignment::trailing()});
    row.push_back(
        VStack(0, HorizontalAlignment::trailing, {std::move(timer), dayMuted(started ? "left" : "to go", 10)}));
  }
  return HStack(10, VerticalAlignment::center, std::move(row));
}

View DayWidgetView::mediumTimeline() const {
  std::vector<WItem> timed = liveItems();
  // The same filter as in timelineFocus, so the focus is missing exactly when the ribbon has no
  // items.
  std::erase_if(timed, [](const WItem& item) { return !item.start; });
  const std::optional<WItem> focus = timelineFocus();
  const std::string summary = countSummary();
  Views stack{WLabel(dayTitle(), std::nullopt, summary.empty() ? std::nullopt : std::optional(summary)), Spacer(6),
              WDayRibbon(timed, nowMinute(), focus ? std::optional(focus->id) : std::nullopt).frame({.height = 46}),
              Spacer(8)};
  if (focus) stack.push_back(focusRow(*focus));
  else
    stack.push_back(Text(shownOffset() == 0 ? "Nothing else today" : "Nothing tomorrow")
                        .font(Font::system(14, FontWeight::semibold))
                        .foregroundStyle(Theme::mutedColor()));
  return VStack(0, HorizontalAlignment::leading, std::move(stack));
}

View DayWidgetView::largeHeader() const {
  View title =
      Text(shownOffset() == 0 ? "Today" : "Tomorrow").font(Font::system(20, FontWeight::semibold)).tracking(-0.2);
  return HStack(8, VerticalAlignment::firstTextBaseline,
                {std::move(title), Spacer(), dayMuted(dayFormatted(entry.dayDate(shownOffset()), "EEEEdMMM"), 12)});
}

View DayWidgetView::largeTimeline() const {
  std::vector<WItem> timed;
  std::vector<WItem> allDay;
  for (const WItem& item : liveItems()) (item.start ? timed : allDay).push_back(item);
  const HourRange hours = largeHours();
  Views stack{largeHeader()};
  if (!allDay.empty()) {
    Views chips;
    // Items without a start have no place on the hour scale, so they stand above it as chips, two
    // at most.
    for (std::size_t i = 0; i < allDay.size() && i < 2; ++i) {
      View chip = Text(allDay[i].title).font(Font::system(11, FontWeight::semibold)).lineLimit(1);
      chip.padding(Edges::horizontal, 8)
          .frame({.height = 20})
          .background(Capsule().fill(allDay[i].color.opacity(0.18)), Alignment::center());
      chips.push_back(chip.id(allDay[i].id));
    }
    stack.push_back(HStack(6, VerticalAlignment::center, std::move(chips)).padding(Edges::top, 6));
  }
  stack.push_back(WTimeline(timed, nowMinute(), hours.lo, hours.hi).padding(Edges::top, 10));
  return VStack(0, HorizontalAlignment::leading, std::move(stack));
}

// Large list.

View DayWidgetView::largeFooter() const {
  std::optional<int> first;
  std::optional<int> last;
  for (const WItem& item : liveItems()) {
    if (!item.start) continue;
    // Takes the first timed item as it comes, so the span is right only while the items are
    // ordered by start. The end needs a maximum, because an earlier item may outlast a later one.
    if (!first) first = item.start;
    if (item.end) last = std::max(last.value_or(*item.end), *item.end);
  }
  if (!first || !last) return EmptyView();
  View line =
      HStack(8, VerticalAlignment::center,
             {Text(countSummary()), Spacer(), Text(clockOf(*first) + " \u2013 " + clockOf(*last)).monospacedDigit()});
  line.font(Font::system(12, FontWeight::medium)).foregroundStyle(Theme::mutedColor()).padding(Edges::top, 9);
  return VStack(0, HorizontalAlignment::leading, {WDivider(0), std::move(line)});
}

View DayWidgetView::largeListBody(double height) const {
  FittedRows fitted = fittedRows(52, 48, height);
  // The "+n more" line needs 22 of the height, so the rows are fitted again without it. Less
  // height never fits more rows, so something stays hidden and the line is still wanted.
  if (fitted.hidden >= 1) fitted = fittedRows(52, 48, height - 22);
  double used = 0;
  for (const Row& row : fitted.rows) used += std::holds_alternative<Gap>(row) ? 48 : 52;
  // A later day is offered only when the shown one is complete.
  const std::optional<PlannedDay> ahead = fitted.hidden == 0 ? nextPlannedDay() : std::nullopt;
  // 34 is kept for the caption and each row ahead takes 42. With height 300 and two items around a
  // gap, 152 is used and 114 / 42 leaves room for 2 rows.
  const int fit = static_cast<int>((height - used - 34) / 42);
  Views stack;
  if (fitted.rows.empty()) {
    const std::string title = shownOffset() == 0 ? "Nothing else today" : "Nothing tomorrow";
    View texts = VStack(2, HorizontalAlignment::leading,
                        {Text(title).font(Font::system(17, FontWeight::semibold)).tracking(-0.3),
                         dayMuted("Your time is all yours.", 12)});
    stack.push_back(
        HStack(14, VerticalAlignment::center,
               {WDateTile(entry.dayDate(shownOffset()), std::nullopt, 56, DateTileTone::accent), std::move(texts)})
            .padding(Edges::vertical, 8));
  }
  for (std::size_t i = 0; i < fitted.rows.size(); ++i) {
    const Row& row = fitted.rows[i];
    if (const auto* item = std::get_if<WItem>(&row)) {
      Views parts;
      // A divider parts two neighbouring items; the first row and an item after a gap need none.
      if (i > 0 && !std::holds_alternative<Gap>(fitted.rows[i - 1])) parts.push_back(WDivider(14));
      parts.push_back(WItemRow(*item, nowMinute(), 15).frame({.height = 52}));
      stack.push_back(VStack(0, HorizontalAlignment::leading, std::move(parts)).id(rowID(row)));
    } else {
      const Gap& gap = std::get<Gap>(row);
      stack.push_back(WGapRow(gap.start, gap.end, 14).padding(Edges::vertical, 5).frame({.height = 48}).id(rowID(row)));
    }
  }
  if (fitted.hidden >= 1)
    stack.push_back(
        dayMuted("+" + std::to_string(fitted.hidden) + " more", 12).padding(Edges::top, 4).padding(Edges::leading, 14));
  // Without room for one row the caption would stand alone, so it is left out as well.
  if (ahead && fit >= 1) {
    View caption =
        WCaption(dayLabel(entry, ahead->offset, WeekdayName::full) + " \u00b7 " + dayFormatted(ahead->date, "dMMM"));
    stack.push_back(caption.padding(Edges::top, fitted.rows.empty() ? 6 : 14).padding(Edges::bottom, 2));
    for (int i = 0; i < fit && i < static_cast<int>(ahead->items.size()); ++i) {
      const WItem& item = ahead->items[i];
      View time = Text(dayStartText(item))
                      .font(Font::system(13, FontWeight::semibold).monospacedDigit())
                      .foregroundStyle(Theme::mutedColor());
      time.frame({.width = 44, .alignment = Alignment::leading()});
      View title =
          Text(item.title).font(Font::system(14, FontWeight::medium)).foregroundStyle(Theme::mutedColor()).lineLimit(1);
      stack.push_back(HStack(11, VerticalAlignment::center,
                             {WItemStripe(item, 24, ItemTiming::past), std::move(time), std::move(title), Spacer(0)})
                          .frame({.height = 42})
                          .id(item.id));
    }
  }
  return VStack(0, HorizontalAlignment::leading, std::move(stack))
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()});
}

View DayWidgetView::largeList() const {
  // The height is known only at layout, when this call may have returned, so the closure holds a
  // copy of the view instead of `this`.
  View area = GeometryReader([view = *this](Size size) { return view.largeListBody(size.height); });
  return VStack(0, HorizontalAlignment::leading, {largeHeader(), area.padding(Edges::top, 8), largeFooter()});
}

View DayWidgetView::invite() const {
  return WInvite(QuorGlyphKind::snapTimetable, "Your day, at a glance", "Snap your timetable and it shows up here.",
                 WAction::scanSchedule, "Snap timetable",
                 family == WidgetFamily::systemSmall ? InviteSize::compact : InviteSize::regular);
}

View DayWidgetView::body() const {
  // Needs entry.data to be set. Either an owner or a single class is enough to get past the
  // invitation; events alone are not.
  if (!entry.data->ownerID && entry.data->classes.empty()) return invite();
  const bool timeline = config.style.value == WDayStyle::timeline;
  // The default for the small family, which ignores the style; the medium and large families
  // replace it below.
  View shown = smallLayout();
  if (family == WidgetFamily::systemMedium) shown = timeline ? mediumTimeline() : mediumList(fittedRows(34, 26, 100));
  if (family == WidgetFamily::systemLarge) shown = timeline ? largeTimeline() : largeList();
  return shown.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

}  // namespace quorvel
