/*
 * Works out when the student and the sharing friends are free together and draws it for the medium
 * and large widget families. Nothing is cached: the methods derive their answers anew from entry,
 * config and the shared FriendDirectory, starting with sharingFriends. nextWindow picks the day,
 * shownDay falls back when it finds none, and shownWindows lists that day's times. body asks
 * stateCard first and turns to a layout once there is someone to compare with. FreeTogetherWidget
 * reads the configuration text and wraps the view in the widget root.
 */
#include "widgets/social/free_together_widget_view.h"

#include <algorithm>

#include "intents/w_action.h"
#include "model/clock_time.h"
#include "model/friend_directory.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"
#include "widgets/provider/widget_configuration.h"
#include "widgets/social/propose_button.h"
#include "widgets/social/together_chart.h"

namespace quorvel {

using namespace views;

namespace {

// Takes its own copy, so the caller's full list stays whole for the propose links while the chart
// gets the shortened one.
std::vector<Account> firstOf(std::vector<Account> accounts, std::size_t count) {
  if (accounts.size() > count) accounts.resize(count);
  return accounts;
}

// Day offsets from the entry's day, in the order nextWindow tries them; it stops at the first hit,
// so nearer days must come first.
std::vector<int> searchedDays(WDayChoice choice) {
  switch (choice) {
    case WDayChoice::automatic: return {0, 1, 2};
    case WDayChoice::today: return {0};
    case WDayChoice::tomorrow: return {1};
  }
  return {0};
}

// A Component because the accent colour comes from the environment, which is at hand when the view
// is built from a context.
View rowGlyph() {
  return Component([](ViewContext& context) {
    View drawn = QuorGlyph(QuorGlyphKind::together, 1.9).frame({.width = 16, .height = 16});
    drawn.foregroundStyle(wAccent(context.environment())).widgetAccentable();
    return drawn;
  });
}

}  // namespace

std::string windowTimeText(std::int64_t start, std::int64_t end) {
  return clockOf(static_cast<int>(start)) + "\u2013" + clockOf(static_cast<int>(end));
}

std::vector<Account> FreeTogetherWidgetView::sharingFriends() const {
  // entry.data is read here and in stateCard without a check, so an entry must carry its data.
  const std::vector<std::string>& friends = entry.data->friendIDs;
  std::vector<std::string> ids = friends;
  if (const std::optional<std::vector<std::string>> chosen = selectedFriendIDs(config.people.value)) {
    ids.clear();
    // Walking the chosen ids, not the friend list, keeps the chosen order: friends a, b, c with b,
    // x, a chosen give b, a. If no chosen id is still a friend, the list stays empty and does not
    // fall back to all friends.
    for (const std::string& id : *chosen)
      if (std::ranges::find(friends, id) != friends.end()) ids.push_back(id);
  }
  std::vector<Account> accounts;
  for (const std::string& id : ids)
    if (Account account = FriendDirectory::shared().account(id); !account.paused)
      accounts.push_back(std::move(account));
  return accounts;
}

std::optional<FreeTogetherWidgetView::Window> FreeTogetherWidgetView::nextWindow() const {
  const std::vector<Account> friends = sharingFriends();
  const std::int64_t minimum = minutes(config.minimum.value);
  const std::int64_t now = entry.wholeMinute();
  for (const int day : searchedDays(config.day.value))
    for (const Interval& window : entry.peopleSlots(friends, entry.dayDate(day), minimum)) {
      // Other days start at the window's own beginning; today's is cut to the current minute.
      const std::int64_t start = day == 0 ? std::max(window.s, now) : window.s;
      // peopleSlots was given the minimum for the whole window, so this check is about what is
      // left of it today. With 45 minutes asked for and now at 615, a window from 540 to 630 has
      // 15 left, under the 20 needed, and is passed over; one that ended earlier gives a negative
      // rest and fails too.
      if (window.e - start >= std::min<std::int64_t>(minimum, 20))
        return Window{.start = start, .end = window.e, .day = day};
    }
  return std::nullopt;
}

int FreeTogetherWidgetView::shownDay() const {
  if (const std::optional<Window> next = nextWindow()) return next->day;
  // Automatic without a window shows today. Offset 2 can come from nextWindow alone, so
  // noWindowText needs words for today and tomorrow and no other day.
  return config.day.value == WDayChoice::tomorrow ? 1 : 0;
}

std::vector<Interval> FreeTogetherWidgetView::shownWindows() const {
  const int day = shownDay();
  const std::int64_t now = entry.wholeMinute();
  std::vector<Interval> windows;
  // The loop takes a copy because it may be cut to now. The minimum applies to the whole window
  // and not to the rest, so a remainder too short for nextWindow still gets a row: 540 to 630 at
  // 615 becomes 615 to 630.
  for (Interval window : entry.peopleSlots(sharingFriends(), entry.dayDate(day), minutes(config.minimum.value))) {
    if (day == 0 && window.e <= now) continue;
    if (day == 0) window.s = std::max(window.s, now);
    windows.push_back(window);
  }
  // Cut after the windows that are over are dropped, so they take none of the three rows.
  if (windows.size() > 3) windows.resize(3);
  return windows;
}

std::string FreeTogetherWidgetView::whoText() const {
  const std::vector<Account> friends = sharingFriends();
  if (friends.size() == 1) return "you and " + friends.front().firstName();
  // An empty list would read as 0 friends here, but body shows the state card in that case and
  // does not reach the layouts.
  return "you and " + std::to_string(friends.size()) + " friends";
}

std::string FreeTogetherWidgetView::detailText(std::int64_t start, std::int64_t end) const {
  return durationText(end - start) + " \u00b7 " + whoText();
}

std::optional<std::pair<std::string, std::string>> FreeTogetherWidgetView::stateCard() const {
  // The student's own pause is tested first, so it wins even with no friends added. The last test
  // also catches a choice whose people are all gone from the friend list.
  if (entry.data->paused)
    return std::pair<std::string, std::string>{"Sharing paused", "Resume sharing in Quorvel to compare free time."};
  if (entry.data->friendIDs.empty())
    return std::pair<std::string, std::string>{"Find time together", "Add friends to see when you're all free."};
  if (sharingFriends().empty())
    return std::pair<std::string, std::string>{"Find time together", "Your friends have paused sharing for now."};
  return std::nullopt;
}

std::string FreeTogetherWidgetView::noWindowText() const {
  return std::string("No time you're all free ") + (shownDay() == 0 ? "today" : "tomorrow");
}

View FreeTogetherWidgetView::body() const {
  if (const auto card = stateCard()) {
    View tiles = VStack(8, HorizontalAlignment::center,
                        {WActionTile(WAction::myCode, 44, Caption::shown, 0.5),
                         WActionTile(WAction::scanCode, 44, Caption::shown, 0.5)});
    tiles.frame({.width = 70});
    return HStack(
        14, VerticalAlignment::center,
        {WInvite(QuorGlyphKind::together, card->first, card->second, std::nullopt, std::nullopt, InviteSize::compact),
         std::move(tiles)});
  }
  // Families other than systemLarge get the medium layout.
  View layout = family == WidgetFamily::systemLarge ? largeLayout() : mediumLayout();
  return layout.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

View FreeTogetherWidgetView::mediumLayout() const {
  const std::vector<Account> friends = sharingFriends();
  const int day = shownDay();
  const WTogetherChart chart{.entry = entry,
                             .people = firstOf(friends, 3),
                             .offset = day,
                             .minimum = minutes(config.minimum.value),
                             .compact = true};
  Views line;
  if (const std::optional<Window> next = nextWindow()) {
    View time =
        Text(windowTimeText(next->start, next->end)).font(Font::system(15, FontWeight::semibold).monospacedDigit());
    View detail = Text(detailText(next->start, next->end)).font(Font::system(11, FontWeight::medium));
    detail.foregroundStyle(Theme::mutedColor()).lineLimit(1);
    // The link is given all sharing friends, not just the three in the chart.
    line = {VStack(0, HorizontalAlignment::leading, {std::move(time), std::move(detail)}), Spacer(4),
            WProposeButton(proposeLink(entry, friends, next->day, static_cast<int>(next->start)))};
  } else {
    View none = Text(noWindowText()).font(Font::system(13, FontWeight::semibold));
    line = {none.foregroundStyle(Theme::mutedColor()), Spacer(0)};
  }
  return VStack(0, HorizontalAlignment::leading,
                {WLabel("Free together", std::nullopt, dayLabel(entry, day, WeekdayName::full), 0), Spacer(10),
                 chart.body(), Spacer(8), HStack(8, VerticalAlignment::center, std::move(line))});
}

View FreeTogetherWidgetView::largeLayout() const {
  const std::vector<Account> friends = sharingFriends();
  const int day = shownDay();
  const WTogetherChart chart{.entry = entry,
                             .people = firstOf(friends, 5),
                             .offset = day,
                             .minimum = minutes(config.minimum.value),
                             .compact = false};
  View dayText = Text(dayLabel(entry, day, WeekdayName::full)).font(Font::system(12, FontWeight::medium));
  Views parts{HStack(8, VerticalAlignment::firstTextBaseline,
                     {Text("Free together").font(Font::system(20, FontWeight::semibold)).tracking(-0.2), Spacer(),
                      dayText.foregroundStyle(Theme::mutedColor())}),
              WHourScale(31).padding(Edges::top, 12), chart.body().padding(Edges::top, 8), Spacer(10)};
  const std::vector<Interval> windows = shownWindows();
  if (windows.empty()) {
    View none =
        Text(noWindowText() + ". Try fewer friends, or a shorter time.").font(Font::system(12, FontWeight::medium));
    parts.push_back(none.foregroundStyle(Theme::mutedColor()));
  } else {
    Views rows;
    for (std::size_t index = 0; index < windows.size(); ++index) {
      const Interval& window = windows[index];
      View time =
          Text(windowTimeText(window.s, window.e)).font(Font::system(14, FontWeight::semibold).monospacedDigit());
      View detail = Text(detailText(window.s, window.e)).font(Font::system(11, FontWeight::medium));
      View row = HStack(
          10, VerticalAlignment::center,
          {rowGlyph(),
           VStack(0, HorizontalAlignment::leading, {std::move(time), detail.foregroundStyle(Theme::mutedColor())}),
           Spacer(0), WProposeButton(proposeLink(entry, friends, day, static_cast<int>(window.s)))});
      row.frame({.height = 44});
      Views shown;
      // The divider sits inside the row it precedes, so the first row has none and no line follows
      // the last.
      if (index > 0) shown.push_back(WDivider(0));
      shown.push_back(std::move(row));
      rows.push_back(VStack(0, HorizontalAlignment::leading, std::move(shown)).id(std::to_string(index)));
    }
    parts.push_back(VStack(0, HorizontalAlignment::center, std::move(rows)));
  }
  return VStack(0, HorizontalAlignment::leading, std::move(parts));
}

View FreeTogetherWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  const FreeTogetherConfig config = configurationOf<FreeTogetherConfig>(entry.config);
  const FreeTogetherWidgetView view{.family = family, .entry = entry.quor, .config = config};
  return WidgetRoot(entry.quor.data->accent, config.appearance.value, "free", [view] {
    // A component prints no box of its own: the frame lets the widget's content fill the widget.
    return view.body().frame({.maxWidth = infinity, .maxHeight = infinity});
  });
}

}  // namespace quorvel
