/*
 * Builds the item rows, gap rows, busy bars and date tiles that widgets put together. An item row
 * sets a stripe, an optional time column, a title above a meta line and an optional accessory side
 * by side; small predicates on the item's times and status decide its weight, fading and
 * strikethrough. Times are whole minutes after midnight, and the current time is optional. Views
 * that use the accent colour are components, because it is taken from the environment when they
 * render.
 */
#include "widgets/kit/item_rows.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/clock_time.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/free_time.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

std::string clockText(int minutes) {
  char text[16];
  // 545 gives "09:05"; the end of a day, 1440, gives "24:00" and not "00:00".
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

bool inProgress(const WItem& item, std::optional<int> now) {
  // The start counts and the end does not: an item from 540 to 600 is in progress at 540 and past
  // at 600, so it is never both. If the current time, the start or the end is absent, the answer
  // is no.
  return now && item.start && item.end && *item.start <= *now && *now < *item.end;
}

bool past(const WItem& item, std::optional<int> now) {
  // An item without an end is past from its start on; one with neither time is never past.
  const std::optional<int> ends = item.end ? item.end : item.start;
  return now && ends && *now >= *ends;
}

bool struck(const WItem& item) {
  return item.status == WItem::Status::skipped || item.status == WItem::Status::cancelled;
}

// The place without one leading "Room ", as the rows print rooms.
std::string shownPlace(const std::string& place) { return place.starts_with("Room ") ? place.substr(5) : place; }

std::string details(const WItem& item, bool timeColumn, bool showPlace) {
  const std::string place = showPlace ? shownPlace(item.place) : "";
  // The time column already prints the start, so the line is left with the place.
  if (timeColumn) return place;
  std::vector<std::string> parts;
  if (item.start) parts.push_back(clockText(*item.start));
  if (!place.empty()) parts.push_back(place);
  std::string joined;
  // A start of 540 and the place "Room 12" give "09:00 · 12". The separator goes in front of later
  // parts, so a single part stands alone.
  for (const std::string& part : parts) joined += (joined.empty() ? "" : " \u00B7 ") + part;
  return joined;
}

View metaLine(const WItem& item, const DynamicColor& accent, double size, bool timeColumn, bool showPlace) {
  Views parts;
  if (const std::optional<std::string> badge = item.badgeText()) {
    // The status goes before the kind: a cancelled apple item takes the destructive colour, not
    // the muted one. Both stay out of the accent group, so this condition has to name the same
    // cases as the choice of colour below.
    const bool inAccent = item.status != WItem::Status::cancelled && item.kind != WItem::Kind::apple;
    const DynamicColor color = item.status == WItem::Status::cancelled ? Theme::destructiveColor()
                               : item.kind == WItem::Kind::apple       ? Theme::mutedColor()
                                                                       : accent;
    parts.push_back(Text(*badge).foregroundStyle(color).widgetAccentable(inAccent));
  }
  if (const std::string shown = details(item, timeColumn, showPlace); !shown.empty())
    parts.push_back(Text(shown).foregroundStyle(Theme::mutedColor()));
  View line = HStack(5, VerticalAlignment::center, std::move(parts));
  return line.font(Font::system(size - 2.5, FontWeight::medium).monospacedDigit()).lineLimit(1);
}

View trailingAccessory(const WItem& item, std::optional<int> now, double size, const DynamicColor& accent) {
  // The first match wins: an exam or a meetup under way shows "Now" in place of its glyph or its
  // people.
  if (inProgress(item, now)) {
    View shown = Text("Now").font(Font::system(size - 3, FontWeight::semibold));
    return shown.foregroundStyle(accent).widgetAccentable();
  }
  if (item.kind == WItem::Kind::exam) {
    View glyph = QuorGlyph(QuorGlyphKind::exam, 1.9).frame({.width = 1.2 * size});
    return glyph.foregroundStyle(Theme::mutedColor());
  }
  // A meetup without people falls through to the empty view.
  if (item.kind == WItem::Kind::meetup && !item.people.empty()) {
    std::vector<Account> people;
    for (std::size_t index = 0; index < std::min<std::size_t>(item.people.size(), 3); ++index)
      people.push_back(personAccount(item.people[index].id, item.people[index].name));
    return WAvatarStack(people, 1.45 * size, 2, MoreBadge::shown);
  }
  return EmptyView();
}

}  // namespace

View WItemStripe(const WItem& item, double height, ItemTiming faded) {
  return Component([item, height, faded](ViewContext& context) {
    View stripe;
    switch (item.kind) {
      case WItem::Kind::meetup:
        stripe = Capsule().fill(wAccent(context.environment())).frame({.width = 3, .height = height});
        break;
      case WItem::Kind::dayOff:
        stripe = Capsule().fill(Theme::mutedColor().opacity(0.4)).frame({.width = 3, .height = height});
        break;
      case WItem::Kind::apple:
        // An outline in place of a fill, and a point wider: two borders of 1.4 leave 1.2 points
        // open in a width of 4, but just 0.2 in a width of 3.
        stripe = Capsule().strokeBorder(item.color, StrokeStyle{.width = 1.4}).frame({.width = 4, .height = height});
        break;
      default: stripe = Capsule().fill(item.color).frame({.width = 3, .height = height}); break;
    }
    // The meetup stripe is the one filled with the accent colour, so it alone joins the accent
    // group.
    stripe.widgetAccentable(item.kind == WItem::Kind::meetup);
    return stripe.opacity(struck(item) || faded == ItemTiming::past ? 0.35 : 1);
  });
}

View WItemRow(const WItem& item, std::optional<int> now, double size, WItemRowParts parts) {
  return Component([item, now, size, parts](ViewContext& context) {
    // The names bind to the members of WItemRowParts by position, so a change of their order there
    // would swap the switches here without an error.
    const auto [timeColumn, showPlace, accessory] = parts;
    const DynamicColor& accent = wAccent(context.environment());
    Views row{WItemStripe(item, 2.2 * size, past(item, now) ? ItemTiming::past : ItemTiming::current)};
    if (timeColumn) {
      // "All day" is longer than a clock time, so it is set two points smaller to share the
      // column, which is 3.1 times the size: 40.3 points at size 13.
      View time = Text(item.start ? clockText(*item.start) : "All day")
                      .font(Font::system(item.start ? size - 1 : size - 3, FontWeight::semibold).monospacedDigit());
      time.foregroundStyle(Theme::mutedColor()).lineLimit(1).minimumScaleFactor(0.7);
      row.push_back(time.frame({.width = 3.1 * size, .alignment = Alignment::leading()}));
    }
    View title =
        Text(item.title).font(Font::system(size, inProgress(item, now) ? FontWeight::semibold : FontWeight::medium));
    // The line's colour is resolved here against the current colour traits, unlike the dynamic
    // colours passed on elsewhere in the row.
    if (struck(item)) title.strikethrough(Theme::mutedColor().resolved(context.environment().colorTraits()));
    // An item both struck and past fades once, to 0.5.
    title.lineLimit(1).minimumScaleFactor(0.85).opacity(struck(item) || past(item, now) ? 0.5 : 1);
    row.push_back(VStack(1, HorizontalAlignment::leading,
                         {std::move(title), metaLine(item, accent, size, timeColumn, showPlace)}));
    // Takes up the spare width, which holds the title at the leading edge and moves an accessory
    // to the trailing one.
    row.push_back(Spacer(0));
    if (accessory) row.push_back(trailingAccessory(item, now, size, accent));
    return HStack(timeColumn ? 11 : 8, VerticalAlignment::center, std::move(row));
  });
}

View WGapRow(int start, int end, double size) {
  // A gap from 600 to 690 is worded from its 90 minutes, beside the range "10:00 – 11:30". `end`
  // must not lie before `start`.
  View duration = Text(durationText(end - start) + " free").font(Font::system(size, FontWeight::semibold));
  View range = Text(clockText(start) + " \u2013 " + clockText(end))
                   .font(Font::system(size - 2, FontWeight::medium).monospacedDigit());
  range.foregroundStyle(Theme::mutedColor());
  View row = HStack({std::move(duration), Spacer(), std::move(range)});
  // The order matters: padding and the stretched frame come before the background, so the block
  // fills the height and reaches 10 points beyond the texts on either side.
  return row.padding(Edges::horizontal, 10)
      .frame({.maxHeight = infinity})
      .background(WFreeBlock(10), Alignment::center());
}

double busyBarPosition(double width, int minute, int h0, int h1) {
  // With a width of 200 and a range from 480 to 1140, minute 810 lies at 330 / 660 and so at 100.
  // Minutes outside the range land on its ends. `h1` must be greater than `h0`, since their
  // difference is the divisor.
  return width * std::clamp(static_cast<double>(minute - h0) / static_cast<double>(h1 - h0), 0.0, 1.0);
}

View WBusyBar(std::vector<Interval> busy, int h0, int h1, DynamicColor color, double height) {
  // The positions depend on the width, which is known once the bar is laid out, so the segments
  // are worked out inside the reader.
  View bar = GeometryReader([busy = std::move(busy), h0, h1, color = std::move(color), height](Size offered) {
    Views layers{
        Capsule().fill(Theme::mutedColor().opacity(0.13)).frame({.maxWidth = infinity, .maxHeight = infinity})};
    for (const Interval& interval : busy) {
      const double start = busyBarPosition(offered.width, static_cast<int>(interval.s), h0, h1);
      const double end = busyBarPosition(offered.width, static_cast<int>(interval.e), h0, h1);
      // One point less than the span leaves a gap between touching segments: from 50 to 100 the
      // capsule is 49 wide. The floor of 3 keeps a short interval visible.
      View segment = Capsule().fill(color).frame({.width = std::max(3.0, end - start - 1), .height = height});
      layers.push_back(segment.offset(start, 0).id(std::to_string(interval.s)));
    }
    return ZStack(Alignment::leading(), std::move(layers));
  });
  return bar.frame({.height = height});
}

View WDateTile(Date date, std::optional<std::string> top, double size, DateTileTone tone) {
  return Component([date, top = std::move(top), size, muted = tone == DateTileTone::muted](ViewContext& context) {
    // The formats are built once, when the first tile is drawn, and later tiles share them.
    static const DateFormat weekday = DateFormat::skeleton("EEE");
    static const DateFormat dayOfMonth = DateFormat::skeleton("d");
    const DynamicColor tint = muted ? Theme::mutedColor() : wAccent(context.environment());
    View label = Text(top.value_or(weekday.format(date)))
                     .font(Font::system(0.21 * size, FontWeight::heavy))
                     .tracking(0.6)
                     .uppercased();
    label.foregroundStyle(tint).lineLimit(1).minimumScaleFactor(0.7);
    // A muted tile keeps its label out of the accent group, in line with its tint.
    if (!muted) label.widgetAccentable();
    View day = Text(dayOfMonth.format(date))
                   .font(Font::system(0.46 * size, FontWeight::bold, FontDesign::rounded).monospacedDigit());
    day.foregroundStyle(Theme::foregroundColor());
    View tile = VStack(-1, HorizontalAlignment::center, {std::move(label), std::move(day)});
    const double radius = 0.27 * size;
    // At size 50 the tile is 52 high with corners of 13.5. The fill and the border take the same
    // radius so that their edges coincide.
    return tile.frame({.width = size, .height = 1.04 * size})
        .background(RoundedRectangle(radius).fill(tint.opacity(0.12)), Alignment::center())
        .overlay(RoundedRectangle(radius).strokeBorder(tint.opacity(0.2), StrokeStyle{.width = 1}),
                 Alignment::center());
  });
}

}  // namespace quorvel
