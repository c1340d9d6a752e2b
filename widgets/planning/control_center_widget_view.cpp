/*
 * Draws a grid of shortcut tiles and, in the larger layouts, schedule information above it.
 * ControlCenterWidget unpacks the configuration and, once the drawing context gives the family,
 * builds a view and asks for its body. The body follows layout(), which picks panel, tiles and
 * sizes as plain values, so the sizing rules can be checked without drawing. The strip and the
 * card both branch on entry.nowState(), while the day panel draws whatever dayList() selected.
 * They read the same entry, so they agree on the minute and the classes.
 */
#include "widgets/planning/control_center_widget_view.h"

#include <algorithm>

#include "model/clock_time.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double glyphShare = 0.6;

// Every kind, skipped and cancelled rows too, without the class changes of a class-less list.
const WContentFlags dayFlags{};

bool isOff(const WItem& item) {
  return item.status == WItem::Status::skipped || item.status == WItem::Status::cancelled;
}

std::string weekdayText(Date date) { return DateFormat::skeleton("EEEE").format(date); }
std::string dayAndMonthText(Date date) { return DateFormat::skeleton("dMMM").format(date); }

// The id prefix is what tells an event from a class: "event-fair" gives "In event", "maths" gives
// "In class".
std::string eventLabel(const ClassItem& item) { return item.id.starts_with("event-") ? "In event" : "In class"; }

View oneLine(std::string text, double size, FontWeight weight) {
  return Text(std::move(text)).font(Font::system(size, weight)).lineLimit(1);
}

View muted(View text) { return text.foregroundStyle(Theme::mutedColor()); }

View panel(View content, double radius) {
  return panelBackground(content, Shape::roundedRectangle(radius), Theme::elevatedColor());
}

}  // namespace

std::string shortRoom(const std::string& room) { return room.starts_with("Room ") ? room.substr(5) : room; }

// Works in minutes since midnight: 09:00 to 10:40 at minute 590 gives 50 / 100 = 0.5. The divisor
// is at least 1, so equal start and end do not divide by zero. The result is not clamped, and a
// minute before the start gives a negative fraction, so callers use it for a class under way.
double classProgress(const ClassItem& item, std::int64_t m) {
  const std::int64_t start = minutesSinceMidnight(item.start);
  const std::int64_t end = minutesSinceMidnight(item.end);
  return static_cast<double>(m - start) / static_cast<double>(std::max<std::int64_t>(end - start, 1));
}

// Clamping first keeps the ring between empty and full: 240 minutes ahead counts as 180 and gives
// 0, 90 gives 0.5, and a start already passed, such as -5, gives 1.
double classApproach(std::int64_t until) {
  return 1 - static_cast<double>(std::clamp<std::int64_t>(until, 0, 180)) / 180;
}

std::vector<WAction> ControlCenterWidgetView::actions() const {
  return {config.a1.value, config.a2.value, config.a3.value, config.a4.value,
          config.a5.value, config.a6.value, config.a7.value, config.a8.value};
}

ControlCenterWidgetView::Layout ControlCenterWidgetView::layout() const {
  const std::vector<WAction> all = actions();
  // Taking four is valid because actions() returns eight entries whatever the settings are; with
  // fewer than four the end iterator would be out of range.
  const std::vector<WAction> firstFour(all.begin(), all.begin() + 4);
  const WShortcutTop top = config.top.value;
  // The small family returns before the top choice is looked at, so that setting changes nothing
  // here.
  if (family == WidgetFamily::systemSmall) return {.tiles = firstFour, .columns = 2, .tileSize = 38};
  if (family == WidgetFamily::systemMedium) {
    // Fields left out keep Layout's defaults: four columns and no row spacing, which makes grid()
    // stretch the rows.
    if (top == WShortcutTop::none) return {.tiles = all, .tileSize = 40};
    return {.panel = Panel::strip, .tiles = firstFour, .tileSize = 42};
  }
  if (top == WShortcutTop::none) return {.tiles = all, .tileSize = 54};
  return {.panel = top == WShortcutTop::now ? Panel::nowCard : Panel::dayPanel,
          .tiles = all,
          .tileSize = 46,
          .rowSpacing = 10};
}

// The full form lists up to three of today's remaining items. The compact form gives at most one,
// searching the rest of today and then the days ahead. The minute is passed on with today's rows
// and left unset for another day's.
ControlCenterWidgetView::DayList ControlCenterWidgetView::dayList(bool compact) const {
  const std::int64_t m = entry.wholeMinute();
  const std::vector<WItem> remaining = entry.remainingItemsToday(dayFlags);
  const Date today = entry.selectedDayDate();
  if (!compact) {
    std::vector<WItem> firstThree(remaining.begin(), remaining.begin() + std::min<std::size_t>(remaining.size(), 3));
    return {.label = weekdayText(today),
            .trailing = dayAndMonthText(today),
            .items = std::move(firstThree),
            .now = static_cast<int>(m),
            .emptyText = "Nothing else today"};
  }
  // The comparison is strict and skips items with no start: at 12:30 (750) one that began at 12:00
  // (720) is passed over and one at 14:00 (840) is taken. The first match wins, so getting the
  // nearest item depends on the order of remaining.
  const auto later = std::ranges::find_if(remaining, [m](const WItem& item) { return item.start && *item.start > m; });
  if (later != remaining.end())
    return {.label = "Next", .trailing = "Later today", .items = {*later}, .now = static_cast<int>(m)};
  // Starts at 1 because today has been dealt with, and includes day 14: from 12 March the last
  // date looked at is 26 March.
  for (int days = 1; days <= 14; ++days) {
    const Date date = entry.dayDate(days);
    std::vector<WItem> items = entry.items(date, dayFlags);
    // dayFlags lets skipped and cancelled items through, so they are passed over here; a day with
    // nothing else gives way to the next.
    const auto first = std::ranges::find_if(items, [](const WItem& item) { return !isOff(item); });
    if (first == items.end()) continue;
    return {.label = days == 1 ? "Tomorrow" : weekdayText(date), .trailing = dayAndMonthText(date), .items = {*first}};
  }
  return {.label = "Next", .trailing = "Later today", .emptyText = "Nothing coming up"};
}

View ControlCenterWidgetView::grid(const std::vector<WAction>& actions, int columns, std::optional<double> rowSpacing,
                                   double size, double share) {
  Views rows;
  // Each value of first begins a row: eight actions in four columns give rows at 0 and 4, and the
  // inner bound cuts the last row short when the count does not divide evenly. columns must be
  // positive, or the loop would not advance.
  for (std::size_t first = 0; first < actions.size(); first += static_cast<std::size_t>(columns)) {
    Views tiles;
    for (std::size_t index = first; index < std::min(actions.size(), first + static_cast<std::size_t>(columns));
         ++index)
      tiles.push_back(WActionTile(actions[index], size, Caption::shown, share));
    View row = HStack(4, VerticalAlignment::center, std::move(tiles));
    // Without a spacing the rows stretch to share the height, with no gap between them; with one
    // they keep their own height and stand that far apart.
    if (!rowSpacing) row.frame({.maxHeight = infinity});
    rows.push_back(std::move(row));
  }
  return VStack(rowSpacing.value_or(0), HorizontalAlignment::center, std::move(rows));
}

View ControlCenterWidgetView::strip() const {
  const NowState now = entry.nowState();
  const std::int64_t m = entry.wholeMinute();
  // Turns a minute of the day into a Date by its distance in seconds from the entry's own minute:
  // at minute 590 an end at 640 lies 50 * 60 = 3000 seconds after entry.date. entry.minute has to
  // describe the same moment as entry.date, or the countdown is off by the difference.
  const auto moment = [this](std::int64_t minute) {
    return entry.date + (static_cast<double>(minute) - entry.minute) * 60;
  };
  const auto classColumn = [](std::string label, const ClassItem& item) {
    return VStack(0, HorizontalAlignment::leading,
                  {WLabel(std::move(label)), oneLine(item.subject, 14, FontWeight::semibold)});
  };
  const auto timeColumn = [&moment](std::int64_t minute, const ClassItem& item) {
    return VStack(0, HorizontalAlignment::trailing,
                  {LiveDateText(moment(minute), LiveDateStyle::timer)
                       .font(Font::system(15, FontWeight::semibold))
                       .monospacedDigit()
                       .multilineTextAlignment(HorizontalAlignment::trailing)
                       .frame({.maxWidth = 74, .alignment = Alignment::trailing()}),
                   muted(oneLine(shortRoom(item.room), 10.5, FontWeight::medium))});
  };
  Views children;
  if (const auto* inClass = std::get_if<NowState::InClass>(&now.state)) {
    children = {WRing(classProgress(inClass->item, m), 34, 3.5, EmptyView()),
                classColumn(eventLabel(inClass->item), inClass->item), Spacer(4),
                timeColumn(minutesSinceMidnight(inClass->item.end), inClass->item)};
  } else if (const auto* next = std::get_if<NowState::Next>(&now.state)) {
    children = {WRing(classApproach(next->until), 34, 3.5, EmptyView()),
                classColumn("Next \u00B7 " + next->item.start, next->item), Spacer(4),
                timeColumn(minutesSinceMidnight(next->item.start), next->item)};
  } else {
    // This branch takes an empty timetable as well as a finished or free day, so the label depends
    // on whether today has any classes.
    const bool none = entry.classes(entry.day).empty();
    const auto nextClass = entry.nextClass();
    View line = nextClass ? oneLine(nextClass->second.value_or("Next") + ": " + nextClass->first.subject + " at " +
                                        nextClass->first.start,
                                    13, FontWeight::semibold)
                          : Text("Enjoy the time off").font(Font::system(13, FontWeight::semibold));
    // The accent is read from the environment, which the ViewContext supplies at drawing time,
    // hence the Component. none is captured by value because the closure can outlive this call.
    // The 22-point glyph sits in a 34-point box, as wide as the ring in the other branches, so the
    // text beside it starts at the same place.
    children = {Component([none](ViewContext& context) {
                  return QuorGlyph(none ? QuorGlyphKind::moon : QuorGlyphKind::done, 1.9)
                      .foregroundStyle(wAccent(context.environment()))
                      .widgetAccentable()
                      .frame({.width = 22, .height = 22})
                      .frame({.width = 34, .height = 34});
                }),
                VStack(0, HorizontalAlignment::leading, {WLabel(none ? "Today" : "Day done"), std::move(line)}),
                Spacer(0)};
  }
  View row = HStack(10, VerticalAlignment::center, std::move(children))
                 .padding(EdgeInsets{.leading = 10, .trailing = 10})
                 .frame({.height = 50});
  return panel(std::move(row), 16);
}

View ControlCenterWidgetView::nowCard() const {
  const NowState now = entry.nowState();
  const std::int64_t m = entry.wholeMinute();
  const auto moment = [this](std::int64_t minute) {
    return entry.date + (static_cast<double>(minute) - entry.minute) * 60;
  };
  const auto title = [](std::string text) {
    return Text(std::move(text)).font(Font::system(18, FontWeight::semibold)).tracking(-0.2);
  };
  const auto info = [&title](std::string label, const ClassItem& item) {
    return VStack(0, HorizontalAlignment::leading,
                  {WLabel(std::move(label)),
                   title(item.subject).lineLimit(1).minimumScaleFactor(0.8).padding(EdgeInsets{.top = 3}),
                   VStack(3, HorizontalAlignment::leading,
                          {WMeta("clock", item.start + " \u2013 " + item.end, 12), WMeta("mappin", item.room, 12)})
                       .padding(EdgeInsets{.top = 6})});
  };
  View content = EmptyView();
  if (const auto* inClass = std::get_if<NowState::InClass>(&now.state)) {
    const std::int64_t end = minutesSinceMidnight(inClass->item.end);
    content = HStack(12, VerticalAlignment::center,
                     {info(eventLabel(inClass->item), inClass->item), Spacer(0),
                      WRing(classProgress(inClass->item, m), 64, 5.5, WRingTimer(moment(end), "left", 64))});
  } else if (const auto* next = std::get_if<NowState::Next>(&now.state)) {
    // The ring works from the whole minute: 11:00 seen at 09:30 is 660 - 570 = 90 minutes away, so
    // it is half full, while the timer inside counts down to the Date itself.
    const std::int64_t start = minutesSinceMidnight(next->item.start);
    content = HStack(12, VerticalAlignment::center,
                     {info("Next class", next->item), Spacer(0),
                      WRing(classApproach(start - m), 64, 5.5, WRingTimer(moment(start), "to go", 64))});
  } else if (std::holds_alternative<NowState::Empty>(now.state)) {
    // Kept apart from the last branch, which would otherwise show "No classes today" for an empty
    // timetable too.
    content = VStack(0, HorizontalAlignment::leading,
                     {WLabel("Today"), title("No classes yet").padding(EdgeInsets{.top = 3}),
                      muted(Text("Add your schedule in Quorvel.").font(Font::system(12, FontWeight::medium)))
                          .padding(EdgeInsets{.top = 4})});
  } else {
    const bool none = entry.classes(entry.day).empty();
    Views closing{WLabel(none ? "Today" : "Day done"),
                  title(none ? "No classes today" : "That's all for today").padding(EdgeInsets{.top = 3})};
    if (const auto nextClass = entry.nextClass())
      closing.push_back(muted(oneLine(nextClass->second.value_or("Next") + ": " + nextClass->first.subject + " at " +
                                          nextClass->first.start,
                                      12, FontWeight::medium))
                            .padding(EdgeInsets{.top = 6}));
    View mark = Component([none](ViewContext& context) {
      View symbol = views::Image(none ? "moon.stars" : "checkmark").font(Font::system(20, FontWeight::semibold));
      if (none) return muted(std::move(symbol));
      return symbol.foregroundStyle(wAccent(context.environment())).widgetAccentable();
    });
    content = HStack(8, VerticalAlignment::center,
                     {VStack(0, HorizontalAlignment::leading, std::move(closing)), Spacer(0),
                      WRing(none ? 0 : 1, 64, 5.5, std::move(mark))});
  }
  // Padding and the full-width frame come before the background, so the panel colour covers that
  // whole area and not just the text.
  content.padding(14).frame({.maxWidth = infinity, .alignment = Alignment::topLeading()});
  return panel(std::move(content), 20);
}

View ControlCenterWidgetView::dayPanel(bool compact) const {
  const DayList list = dayList(compact);
  Views children{WLabel(list.label, std::nullopt, list.trailing, 0)};
  if (list.items.empty()) {
    children.push_back(VStack(0, HorizontalAlignment::leading,
                              {Spacer(0), Text(list.emptyText).font(Font::system(15, FontWeight::semibold)), Spacer(0)})
                           .frame({.maxHeight = infinity}));
  } else {
    Views rows;
    // Unbounded height on each row lets the rows share the panel, whether it holds one or three.
    for (const WItem& item : list.items)
      rows.push_back(Link(WItemRow(item, list.now, 13), "quorvel://" + item.link)
                         .foregroundStyle(Theme::foregroundColor())
                         .frame({.maxWidth = infinity, .maxHeight = infinity}));
    children.push_back(VStack(0, HorizontalAlignment::leading, std::move(rows)).padding(EdgeInsets{.top = 4}));
  }
  View content = VStack(0, HorizontalAlignment::leading, std::move(children));
  content.padding(12).frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  return panel(std::move(content), 16);
}

View ControlCenterWidgetView::body() const {
  const Layout chosen = layout();
  View tiles = grid(chosen.tiles, chosen.columns, chosen.rowSpacing, chosen.tileSize, glyphShare);
  switch (chosen.panel) {
    case Panel::none: return tiles.frame({.maxHeight = infinity});
    case Panel::strip: return VStack(10, HorizontalAlignment::center, {strip(), tiles.frame({.maxHeight = infinity})});
    // The card is held at 102 and the tiles keep their natural height through the row spacing, so
    // the compact day panel is the part that takes up the remaining space.
    case Panel::nowCard:
      return VStack(12, HorizontalAlignment::center,
                    {nowCard().frame({.height = 102}), dayPanel(true).frame({.maxHeight = infinity}), tiles});
    case Panel::dayPanel:
      return VStack(12, HorizontalAlignment::center, {dayPanel(false).frame({.maxHeight = infinity}), tiles});
  }
  return tiles;
}

View ControlCenterWidget(const QuorConfigEntry& entry) {
  const ShortcutsConfig config = configurationOf<ShortcutsConfig>(entry.config);
  return WidgetRoot(entry.quor.data->accent, config.appearance.value, "today", [quor = entry.quor, config] {
    // The family is read inside the Component because it comes from the environment. quor and
    // config are captured by value, so the closures stay valid after this function has returned.
    return Component([quor, config](ViewContext& context) {
             return ControlCenterWidgetView{.family = wFamily(context.environment()), .entry = quor, .config = config}
                 .body();
           })
        // A component prints no box of its own: the frame lets the widget's content fill the widget.
        .frame({.maxWidth = infinity, .maxHeight = infinity});
  });
}

}  // namespace quorvel
