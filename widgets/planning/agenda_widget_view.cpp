/*
 * Turns the entry's coming days into the Agenda widget. Data runs one way: days() collects the
 * blocks that filterFlags() lets through, fitDays() cuts them to the rows the family can hold, and
 * body() draws what is left with a count of what was cut. openCount() calls days() again, so its
 * number is independent of the cut. The view keeps no state beyond its family, entry and
 * configuration, and AgendaWidget() builds one inside a component, where the family can be read
 * from the environment.
 */
#include "widgets/planning/agenda_widget_view.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

// Sizes for one family. rowHeight serves twice, in fitDays() to work out how many rows fit and in
// body() as the frame of a row, so the two stay in step.
struct AgendaLayout {
  double budget;
  double rowHeight;
  double tileSize;
  double rowSize;
};

// A single block gets 300 / 40 = 7 rows here and 112 / 34 = 3 in the medium layout, rounded down.
constexpr AgendaLayout largeLayout{.budget = 300, .rowHeight = 40, .tileSize = 38, .rowSize = 13.5};
constexpr AgendaLayout mediumLayout{.budget = 112, .rowHeight = 34, .tileSize = 32, .rowSize = 12.5};

// Works byte by byte. The unsigned char matters: std::tolower is undefined for a negative char
// other than EOF.
std::string lowered(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return text;
}

}  // namespace

// The count includes today, so three means today and the two days after it.
int AgendaWidgetView::rangeDays(WRange range) {
  switch (range) {
    case WRange::three: return 3;
    case WRange::week: return 7;
    case WRange::twoWeeks: return 14;
  }
  // Reached only by a value outside the enumerators; it falls back to a week.
  return 7;
}

// Flags left out of a braced list keep the defaults of WContentFlags. In the switch, changes is
// asked for only where classes is off: it brings in just the classes that change, which a full
// list of classes already contains.
WContentFlags AgendaWidgetView::filterFlags(const AgendaConfig& config) {
  const CategoryToggles& chosen = config.categories;
  switch (config.content.value) {
    case WContent::everything: return {.changes = false};
    case WContent::classes:
      return {.classes = true, .events = false, .exams = false, .meetups = false, .apple = false, .changes = false};
    case WContent::calendar: return {.classes = false, .changes = config.changes.value};
    case WContent::custom:
      return {.classes = chosen.classes.value,
              .events = chosen.events.value,
              .exams = chosen.exams.value,
              .meetups = chosen.meetups.value,
              .apple = chosen.apple.value,
              .changes = config.changes.value && !chosen.classes.value};
  }
  return {};
}

// For 112 and 34 with blocks of 1, 3 and 2 items: the first sees 3 rows, keeps 1 and uses 44; the
// second sees 68 / 34 = 2 rows, keeps 2, hides 1 and brings the use to 122; the third sees none
// and hides 2, so 3 are hidden. rowHeight must not be zero.
AgendaWidgetView::Fit AgendaWidgetView::fitDays(const std::vector<Day>& days, double budget, double rowHeight) {
  Fit fit;
  double used = 0;
  for (const Day& day : days) {
    const auto rows = static_cast<std::int64_t>((budget - used) / rowHeight);
    const auto count = static_cast<std::int64_t>(day.items.size());
    if (rows <= 0) {
      fit.hidden += count;
      // Goes on instead of stopping, because the items of later blocks still have to be counted.
      // The space used no longer changes, so none of them is shown and the result is a leading run
      // of the days.
      continue;
    }
    Day kept = day;
    if (count > rows) {
      fit.hidden += count - rows;
      kept.items.resize(static_cast<std::size_t>(rows));
    }
    // The 10 is charged after the last block as well, so seven blocks of one item at 40 use 50
    // apiece and the seventh no longer fits in 300.
    used += rowHeight * static_cast<double>(kept.items.size()) + 10;
    fit.shown.push_back(std::move(kept));
  }
  return fit;
}

std::string AgendaWidgetView::rangeText(int days) { return "Next " + std::to_string(days) + " days"; }

std::vector<AgendaWidgetView::Day> AgendaWidgetView::days() const {
  const int count = rangeDays(config.range.value);
  const WContentFlags flags = filterFlags(config);
  const std::int64_t now = entry.wholeMinute();
  std::vector<Day> blocks;
  for (int offset = 0; offset < count; ++offset) {
    const Date date = entry.dayDate(offset);
    std::vector<WItem> items = entry.items(date, flags);
    // Only today can hold items that are over. An end equal to the current minute counts as over:
    // 600 goes at 10:00 and stays at 09:59. Items without a start stay all day, and a missing end
    // becomes 1440, which no minute of the day reaches.
    if (offset == 0)
      std::erase_if(items, [now](const WItem& item) { return item.start && item.end.value_or(1440) <= now; });
    // Empty days leave no block, so a block's place in the list can differ from its offset.
    if (items.empty()) continue;
    blocks.push_back({.offset = offset, .date = date, .items = std::move(items)});
  }
  return blocks;
}

std::int64_t AgendaWidgetView::openCount() const {
  std::int64_t count = 0;
  for (const Day& day : days())
    count += std::ranges::count_if(day.items, [](const WItem& item) {
      return item.status != WItem::Status::skipped && item.status != WItem::Status::cancelled;
    });
  return count;
}

std::string AgendaWidgetView::mediumTrailing(std::int64_t hidden) const {
  return hidden >= 1 ? "+" + std::to_string(hidden) + " more" : rangeText(rangeDays(config.range.value));
}

View AgendaWidgetView::body() const {
  const bool large = family == WidgetFamily::systemLarge;
  const int range = rangeDays(config.range.value);
  const std::vector<Day> blocks = days();
  if (blocks.empty()) {
    Views parts{WInvite(QuorGlyphKind::calendar, "Nothing planned",
                        "Your " + lowered(rangeText(range)) + " are clear. Snap a poster or a ticket to add an event.",
                        large ? std::optional(WAction::scanEvent) : std::nullopt, "Event from a photo",
                        large ? InviteSize::regular : InviteSize::compact)};
    // The medium family has no button inside the invitation, so the actions stand beside it as
    // tiles.
    if (!large)
      parts.push_back(VStack(8, HorizontalAlignment::center,
                             {WActionTile(WAction::scanEvent, 46, Caption::shown, 0.5),
                              WActionTile(WAction::newEvent, 46, Caption::shown, 0.5)})
                          .frame({.width = 70}));
    return HStack(16, VerticalAlignment::center, std::move(parts));
  }

  const AgendaLayout& layout = large ? largeLayout : mediumLayout;
  // Comes before the header, whose medium form shows the hidden count. With at least one block,
  // both layouts have room for a first row, so something is shown.
  const Fit fit = fitDays(blocks, layout.budget, layout.rowHeight);
  View header = large ? HStack(8, VerticalAlignment::firstTextBaseline,
                               {Text("Agenda").font(Font::system(20, FontWeight::semibold)).tracking(-0.2), Spacer(),
                                Text(std::to_string(openCount()) + " in the " + lowered(rangeText(range)))
                                    .font(Font::system(12, FontWeight::medium))
                                    .foregroundStyle(Theme::mutedColor())})
                            .padding(EdgeInsets{.bottom = 10})
                      : WLabel("Agenda", std::nullopt, mediumTrailing(fit.hidden), 0).padding(EdgeInsets{.bottom = 6});

  Views dayViews;
  for (const Day& day : fit.shown) {
    Views rows;
    for (const WItem& item : day.items) {
      // Rows of other days get no current minute, as it would mean nothing there.
      const std::optional<int> now =
          day.offset == 0 ? std::optional(static_cast<int>(entry.wholeMinute())) : std::nullopt;
      rows.push_back(Link(WItemRow(item, now, layout.rowSize), "quorvel://" + item.link)
                         .foregroundStyle(Theme::foregroundColor())
                         .frame({.height = layout.rowHeight}));
    }
    View line = HStack(11, VerticalAlignment::top,
                       {WDateTile(day.date, day.offset == 0 ? std::optional<std::string>("Today") : std::nullopt,
                                  layout.tileSize, day.offset > 1 ? DateTileTone::muted : DateTileTone::accent),
                        VStack(0, HorizontalAlignment::leading, std::move(rows))});
    // Offsets differ between blocks, so this singles out the first one shown, which may not be
    // today; it gets no divider above it.
    if (large && day.offset != fit.shown.front().offset)
      dayViews.push_back(VStack(10, HorizontalAlignment::leading, {WDivider(0), std::move(line)}));
    else dayViews.push_back(std::move(line));
  }
  Views parts{std::move(header), VStack(10, HorizontalAlignment::leading, std::move(dayViews))};
  // The large header gives the open count, so the cut is reported at the foot.
  if (large && fit.hidden >= 1)
    parts.push_back(Text("+" + std::to_string(fit.hidden) + " more in Quorvel")
                        .font(Font::system(11, FontWeight::medium))
                        .foregroundStyle(Theme::mutedColor()));
  return VStack(0, HorizontalAlignment::leading, std::move(parts))
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

View AgendaWidget(const QuorConfigEntry& entry) {
  const AgendaConfig config = configurationOf<AgendaConfig>(entry.config);
  return WidgetRoot(entry.quor.data->accent, config.appearance.value, "calendar", [quor = entry.quor, config] {
    // Both lambdas hold copies, so drawing does not depend on the entry reference after this
    // function has returned.
    return Component([quor, config](ViewContext& context) {
             return AgendaWidgetView{.family = wFamily(context.environment()), .entry = quor, .config = config}.body();
           })
        // A component prints no box of its own: the frame lets the widget's content fill the widget.
        .frame({.maxWidth = infinity, .maxHeight = infinity});
  });
}

}  // namespace quorvel
