/*
 * Builds one day as a column: an overlap banner, the rows without a time, then a scrolling hour
 * grid. The entries are split by `startMin`: a negative value makes a row, and zero or more makes
 * a card placed by its minutes. The hour range worked out from the entries fixes the grid's
 * height, the cards' positions, the current-time marker and the row scrolled to, so these have to
 * use the same `hours` and `hourPx`. Cards are laid out inside a geometry reader, because their
 * width depends on the measured grid. Rows and cards share one callback, which gets the tapped
 * entry.
 */
#include "screens/12-calendar/calendar_day_view.h"

#include <memory>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/11-week/hour_scale.h"
#include "screens/12-calendar/day_timeline_layout.h"
#include "screens/12-calendar/entry_chip.h"
#include "screens/12-calendar/now_line_view.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;
using OpenEntry = std::shared_ptr<const std::function<void(const DayEntry&)>>;

// Strong entries get a solid card with white text. An exam or meetup marked off loses this and is
// drawn pale like the rest.
bool isStrong(const DayEntry& entry) {
  return (entry.kind == DayEntry::Kind::exam || entry.kind == DayEntry::Kind::meetup) && !entry.off;
}

View footnote(std::string text) {
  View line = Text(std::move(text));
  line.font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
      .foregroundStyle(Theme::mutedColor())
      .lineLimit(1);
  return line;
}

// Expects at least one pair, since the title has no wording for none. Each pair is shown with the
// time both entries share, from the later start to the earlier end: 540–600 and 570–630 give
// 09:30–10:00.
View overlapBanner(const std::vector<std::pair<DayEntry, DayEntry>>& pairs) {
  const std::size_t count = pairs.size();
  View title = Text(count == 1 ? std::string("Two things overlap") : std::to_string(count) + " overlaps");
  title.font(Font::system(TextStyle::body).weight(FontWeight::semibold));
  Views lines{HStack(8, VerticalAlignment::center, {ConflictMark(13, Theme::destructiveColor()), std::move(title)})};
  // Two pairs at most are spelled out, which keeps the banner short on a crowded day. With 6
  // pairs, two are listed and the last line says "and 4 more".
  for (std::size_t index = 0; index < std::min<std::size_t>(count, 2); ++index) {
    const auto& [first, second] = pairs[index];
    lines.push_back(footnote(first.title + " and " + second.title + "  ·  " +
                             minuteText(std::max(first.startMin, second.startMin)) + "–" +
                             minuteText(std::min(first.endMin, second.endMin))));
  }
  if (count >= 3) lines.push_back(footnote("and " + std::to_string(count - 2) + " more"));
  View banner = VStack(6, HorizontalAlignment::leading, std::move(lines));
  // The order of the modifiers matters: the padding before the background lies inside the tinted
  // box, and the one after it is the margin around the box.
  banner.frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .padding(14)
      .background(Theme::destructiveColor().opacity(0.12), Shape::roundedRectangle(16))
      .padding(EdgeInsets{4, 20, 10, 20})
      .accessibilityCombine();
  return banner;
}

// Being off outranks being an exam when the colours are chosen, so an exam marked off is muted,
// not white on its full colour.
View untimedRow(const DayEntry& entry, const OpenEntry& onOpen) {
  const bool exam = entry.kind == DayEntry::Kind::exam;
  View symbol = views::Image(std::string(kindSymbol(entry.kind)));
  symbol.font(Font::system(12, FontWeight::semibold));
  View title = Text(entry.title);
  title.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)).lineLimit(1);
  // A day off is itself marked off, but its title names the reason for the free day, so striking
  // it through would say the opposite.
  if (entry.off && entry.kind != DayEntry::Kind::dayOff) title.strikethrough();
  View time = Text(exam ? "No time" : "All day");
  time.font(Font::system(TextStyle::caption2).weight(FontWeight::medium)).opacity(0.8);
  View label = HStack(8, VerticalAlignment::center, {std::move(symbol), std::move(title), Spacer(), std::move(time)});
  label
      .foregroundStyle(entry.off ? Theme::mutedColor()
                       : exam    ? DynamicColor(Color::white())
                                 : Theme::foregroundColor())
      .padding(Edges::horizontal, 12)
      .frame({.height = 34})
      .background(entry.off ? Theme::mutedColor().opacity(0.14)
                  : exam    ? entry.color
                            : entry.color.opacity(0.22),
                  Shape::roundedRectangle(10));
  // The action holds its own copy of the entry and a share of the callback, because a tap comes
  // long after the references passed in here have gone.
  View row = buttonStyle(Button(std::move(label), [onOpen, entry] { (*onOpen)(entry); }), PressStyle{});
  row.accessibilityLabel(entry.title + ", " + (exam ? "exam, no time" : "all day"));
  return row;
}

// Puts into words what the card shows by colour, mark or height, including the detail and tag that
// a small card leaves out, as in "Longer, 12:00–12:45, R2, Changed".
std::string cardAccessibilityLabel(const DayEntry& entry, bool overlapping) {
  std::string label = entry.title + ", " + entry.timeLabel();
  if (!entry.detail.empty()) label += ", " + entry.detail;
  if (entry.tag) label += ", " + *entry.tag;
  if (overlapping) label += ", overlaps with another";
  return label;
}

// `overlapping` and `shared` are separate facts: the first adds the warning mark and border, the
// second means the card has only part of the width and must shorten its text.
View entryCard(const DayEntry& entry, const CardFrame& frame, bool overlapping, bool shared, const OpenEntry& onOpen) {
  const bool strong = isStrong(entry);
  const double height = frame.height;
  Views firstLine;
  if (overlapping)
    firstLine.push_back(ConflictMark(10, strong ? DynamicColor(Color::white()) : Theme::destructiveColor()));
  View title = Text(entry.title);
  // The condition is read as (height <= 54 or shared), so a second title line needs a card that is
  // both taller than 54 and alone in its width.
  title.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)).lineLimit(height <= 54 || shared ? 1 : 2);
  if (entry.off) title.strikethrough();
  firstLine.push_back(std::move(title));
  Views lines{HStack(4, VerticalAlignment::center, std::move(firstLine))};
  // Below 44 only the title fits. At the default scale a 45-minute card just reaches this height.
  if (height >= 44) {
    std::string second = minuteText(entry.startMin);
    // A card sharing the width has room for the start time only; a full-width one shows the whole
    // time label and the detail.
    if (!shared) {
      second = entry.timeLabel();
      if (!entry.detail.empty()) second += (second.empty() ? "" : "  ·  ") + entry.detail;
    }
    View secondLine = Text(std::move(second));
    secondLine.font(Font::system(TextStyle::caption2).weight(FontWeight::medium)).lineLimit(1).opacity(0.75);
    lines.push_back(std::move(secondLine));
  }
  // The pale cards have a bar 3 wide set in by 4, which ends at 7, so their text starts at 9 or 12
  // to clear it. Strong cards have no bar and can go down to 6 when narrow.
  const double leading = strong && shared ? 6 : strong || shared ? 9 : 12;
  View label = VStack(1, HorizontalAlignment::leading, std::move(lines));
  label
      .foregroundStyle(entry.off ? Theme::mutedColor()
                       : strong  ? DynamicColor(Color::white())
                                 : Theme::foregroundColor())
      .padding(EdgeInsets{5, leading, 5, shared ? 4.0 : 8.0})
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  Views background{RoundedRectangle(12).fill(strong ? entry.color : entry.color.opacity(entry.off ? 0.08 : 0.2))};
  if (!strong) {
    View bar = Capsule().fill(entry.off ? Theme::mutedColor().opacity(0.5) : entry.color);
    bar.frame({.width = 3, .maxHeight = infinity}).padding(EdgeInsets{5, 4, 5, 0});
    background.push_back(std::move(bar));
  }
  label.background(ZStack(Alignment::leading(), std::move(background)), Alignment::leading());
  // There is one border at most, and the overlap warning wins: a device-calendar entry that
  // collides loses its dashed outline.
  if (overlapping) {
    label.overlay(RoundedRectangle(12).strokeBorder(strong ? DynamicColor(Color::white()) : Theme::destructiveColor(),
                                                    StrokeStyle{.width = 1.5}));
  } else if (entry.kind == DayEntry::Kind::apple) {
    label.overlay(RoundedRectangle(12).strokeBorder(entry.color, StrokeStyle{.width = 1.2, .dash = {4, 3}}));
  }
  label.clipShape(Shape::roundedRectangle(12)).opacity(entry.off ? 0.7 : 1);
  View card = buttonStyle(Button(std::move(label), [onOpen, entry] { (*onOpen)(entry); }), PressStyle{});
  card.accessibilityLabel(cardAccessibilityLabel(entry, overlapping));
  // The padding is taken from inside the frame's width, so neighbouring cards keep a gap while the
  // lane positions stay exact. The offset comes last and moves the finished card to its place.
  card.padding(Edges::horizontal, 2).frame({.width = frame.width, .height = frame.height}).offset(frame.x, frame.y);
  return card;
}

// Numbered by row from the top of the grid, not by the hour of the day: in a grid starting at
// 08:00, row 4 is 12:00.
std::string hourRowID(int row) { return "calendar-day-hour-" + std::to_string(row); }

}  // namespace

View CalendarDayView(Date day, std::vector<DayEntry> entries, bool filtered,
                     std::function<void(const DayEntry&)> onOpen, double hourPx, double minCard) {
  // Shared, so that the many button actions hold one callback instead of a copy each.
  auto open = std::make_shared<const std::function<void(const DayEntry&)>>(std::move(onOpen));
  return Component([day, entries = std::move(entries), filtered, open, hourPx, minCard](ViewContext& context) {
    const AppModel& model = appModel(context);
    const Calendar calendar = Calendar::current();
    // Empty on any day but today, which is what keeps the marker and the scroll to the current
    // time off other days.
    const std::optional<int> minutesNowToday = calendar.isSameDay(day, calendar.startOfDay(model.clock->date()))
                                                   ? std::optional(model.clock->minutesNow())
                                                   : std::nullopt;
    const HourRange hours = hourRange(entries);
    const std::string dayKey = dayFormatter().format(day);

    Views parts;
    const auto pairs = overlapPairs(entries);
    if (!pairs.empty()) parts.push_back(overlapBanner(pairs));

    std::vector<DayEntry> untimed;
    for (const DayEntry& entry : entries)
      if (entry.startMin < 0) untimed.push_back(entry);
    // Entries with -1 for both start and end tie on time, so the title decides their order.
    sortDayEntries(untimed);
    if (!untimed.empty()) {
      View rows = VStack(6, HorizontalAlignment::center,
                         ForEach(
                             untimed, [](const DayEntry& entry) { return entry.id; },
                             [&](const DayEntry& entry) { return untimedRow(entry, open); }));
      rows.padding(EdgeInsets{0, 20, 10, 20});
      parts.push_back(std::move(rows));
    }

    Views timeline;
    // Tests the whole day, not just the timed entries: a day with only untimed rows shows a bare
    // grid without this text.
    if (entries.empty()) {
      View empty = Text(filtered ? "Nothing to show with this filter" : "Nothing planned this day");
      empty.font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center)
          .frame({.maxWidth = infinity})
          .padding(Edges::vertical, 14);
      timeline.push_back(std::move(empty));
    }
    // Invisible rows that serve as scroll targets. Each is exactly `hourPx` tall, so its top edge
    // lies on an hour line.
    Views hourRows;
    for (int row = 0; row < hours.hours(); ++row) {
      View clear = Rectangle().fill(Color::clear());
      clear.frame({.height = hourPx, .maxWidth = infinity}).id(hourRowID(row));
      hourRows.push_back(std::move(clear));
    }
    const double gridHeight = hours.hours() * hourPx;
    // The cards' width is the grid's, measured; until then the window's less the margins.
    const Size before{context.environment().windowSize.width - 24 - 36 - 8, gridHeight};
    View cards = GeometryReader(
        [entries = entries, hours, hourPx, minCard, minutesNowToday, open](Size size) {
          const std::vector<DayEntry> timed = [&] {
            std::vector<DayEntry> kept;
            for (const DayEntry& entry : entries)
              if (entry.startMin >= 0) kept.push_back(entry);
            return kept;
          }();
          // Lanes depend on the minimum card size as well as the times, while the overlap marks
          // come from the entries alone. A card can therefore be narrowed without being marked as
          // overlapping.
          const auto lanes = dayEntryLanes(timed, minimumBlock(minCard, hourPx));
          const std::set<std::string> overlapping = overlappingEntryIds(entries);
          Views layers{Rectangle().fill(Color::clear())};
          for (const DayEntry& entry : timed) {
            const auto found = lanes.find(entry.id);
            const ClassLane lane = found == lanes.end() ? ClassLane{} : found->second;
            const CardFrame frame = dayCardFrame(entry, lane, hours, hourPx, minCard, size.width);
            View card = entryCard(entry, frame, overlapping.contains(entry.id), lane.count > 1, open);
            card.id(entry.id);
            layers.push_back(std::move(card));
          }
          // This test has to come first, as the next lines read the optional minute without
          // checking it.
          if (showsNowLine(hours, minutesNowToday)) {
            View marker = nowLineView();
            // At 13:20 in a grid from 08:00, (800 - 480) / 60 * 64 puts the line at 341.33. It
            // ignores touches so that a card beneath it can still be tapped.
            marker.offset(0, (*minutesNowToday - hours.first * 60) / 60.0 * hourPx).allowsHitTesting(false);
            layers.push_back(std::move(marker));
          }
          return ZStack(Alignment::topLeading(), std::move(layers));
        },
        before);
    View area = ZStack(Alignment::topLeading(),
                       {HourLines(hourPx, hours.first, hours.last, HourScaleEnd::marked),
                        VStack(0, HorizontalAlignment::center, std::move(hourRows)), std::move(cards)});
    area.frame({.height = gridHeight, .maxWidth = infinity, .alignment = Alignment::topLeading()})
        .padding(Edges::trailing, 8);
    View grid = HStack(0, VerticalAlignment::top,
                       {TimeAxis(hourPx, hours.first, hours.last, 36, HourLabelSide::trailing, HourScaleEnd::marked),
                        std::move(area)});
    // The 12 on both sides, the 36 of the time axis and the trailing 8 of the area are what the
    // first width estimate subtracts; change them together.
    grid.padding(Edges::horizontal, 12).padding(Edges::top, 8);
    timeline.push_back(std::move(grid));
    View content = VStack(0, HorizontalAlignment::center, std::move(timeline));
    content.padding(Edges::bottom, 96);

    // Worked out before the scroll view is built, so the appear action carries a plain row number
    // and needs neither the entries nor the clock.
    const int startRow = scrollToStart(entries, hours, minutesNowToday);
    const auto scrollTo = context.scrollProxy();
    View scroll = ScrollView(Axis::vertical, {std::move(content)});
    scroll
        .scrollIndicators(false)
        // Another day is another identity, so it appears anew and scrolls again.
        .onAppear([scrollTo, startRow] { scrollTo(hourRowID(startRow), ScrollAnchor::top, false); });
    parts.push_back(std::move(scroll));

    View root = VStack(0, HorizontalAlignment::center, std::move(parts));
    // As tall as the page, so that the hours scroll under the untimed rows.
    root.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
        .id(dayKey)
        .transition(Transition::opacity());
    return root;
  });
}

}  // namespace quorvel
