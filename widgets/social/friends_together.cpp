/*
 * Shows when the student and the chosen friends are free together, as a small, a medium or a large
 * section, and builds the large widget around its rows of friends. The window arrives as an
 * optional, and each section has its own way of showing that there is none. Start and end are
 * minutes of the day, which are made into clock times and a length here, and the window's day and
 * start go into the proposal link. The person behind a request is looked up in the friend
 * directory when the card is built.
 */
#include "widgets/social/friends_together.h"

#include "intents/interactive_intents.h"
#include "model/clock_time.h"
#include "model/free_time.h"
#include "model/friend_directory.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/quor_glyph.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"
#include "widgets/social/propose_button.h"
#include "widgets/social/together_chart.h"

namespace quorvel {

using namespace views;

namespace {

using CommonFree = FriendsWidgetView::CommonFree;

// Invites all the chosen friends, including those without a face in the section. The link takes
// the day and the start of the window but not its end.
Url windowLink(const FriendsWidgetView& view, const CommonFree& window) {
  return proposeLink(view.entry, view.chosenFriends(), window.day, window.start);
}

// Reads the first id at once, so the list must not be empty; the large layout asks showsRequest()
// before calling. Both answers carry that same id.
View requestCard(const std::vector<std::string>& incoming) {
  const std::string& id = incoming.front();
  const Account account = FriendDirectory::shared().account(id);
  View name = Text(account.name).font(Font::system(13, FontWeight::semibold));
  name.lineLimit(1);
  // The subtraction is reached with two or more requests, so the unsigned size cannot wrap. Three
  // waiting requests read "and 2 more want to share".
  View line = Text(incoming.size() >= 2 ? "and " + std::to_string(incoming.size() - 1) + " more want to share"
                                        : "wants to share schedules")
                  .font(Font::system(11, FontWeight::medium));
  line.foregroundStyle(Theme::mutedColor()).lineLimit(1);
  View card = HStack(
      10, VerticalAlignment::center,
      {WAvatar(account, 30), VStack(0, HorizontalAlignment::leading, {std::move(name), std::move(line)}), Spacer(4),
       WAnswerButtons(AnswerFriendIntent(id, Answer::accept), AnswerFriendIntent(id, Answer::decline), 30,
                      Caption::hidden)});
  // The order counts: this padding lies inside the panel's background, while the top padding added
  // after the background is a gap above the card.
  card.padding(10);
  panelBackground(card, Shape::roundedRectangle(14), Theme::elevatedColor());
  return card.padding(Edges::top, 10);
}

View largeRow(const FriendsWidgetView& view, const FriendNow& state) {
  View name = Text(state.acc.firstName()).font(Font::system(12.5, FontWeight::semibold));
  name.lineLimit(1);
  View column = VStack(1, HorizontalAlignment::leading,
                       {std::move(name), WStatus({.free = state.free, .text = largeStateText(state)})});
  // The fixed width lets the bars of all rows begin at the same place, whatever the length of the
  // name.
  column.frame({.width = 84, .alignment = Alignment::leading()});
  const Date day = view.entry.selectedDayDate();
  // A paused friend gets an empty list, so the bar shows nothing of the timetable they stopped
  // sharing.
  const std::vector<Interval> busy =
      state.acc.paused
          ? std::vector<Interval>{}
          : busyIntervals(effectiveSlots(state.acc, day), static_cast<int>(weekdayIndexAndMinute(day).first));
  // The bar spans minute 480 to minute 1200, which is 08:00 to 20:00.
  View bar = WBusyBar(busy, 480, 1200, color(state.acc.color, 0.75), 9);
  bar.overlay(WNowNeedle(view.entry.wholeMinute(), 15), Alignment::center());
  return HStack(8, VerticalAlignment::center, {WAvatar(state.acc, 28), std::move(column), std::move(bar)})
      .frame({.maxHeight = infinity});
}

View togetherRow(const FriendsWidgetView& view, const CommonFree& window) {
  // The accent colour depends on the environment, which the context supplies when the body runs.
  // The view and the window are captured by value because that happens after this function has
  // returned.
  return Component([view, window](ViewContext& context) {
    const DynamicColor& accent = wAccent(context.environment());
    View glyph = QuorGlyph(QuorGlyphKind::together, 1.9).frame({.width = 16, .height = 16});
    glyph.foregroundStyle(accent).widgetAccentable();
    View text = Text(allFreeText(view, window)).font(Font::system(12, FontWeight::semibold));
    text.lineLimit(1).minimumScaleFactor(0.85);
    View capsule = Capsule().fill(accent);
    capsule.widgetAccentable();
    // Looks like a button but is plain text on a capsule; a tap on it goes to the link around the
    // row.
    View propose = Text("Propose").font(Font::system(11.5, FontWeight::semibold));
    propose.foregroundStyle(Theme::accentForegroundColor())
        .padding(Edges::horizontal, 10)
        .frame({.height = 24})
        .background(std::move(capsule), Alignment::center());
    View row = HStack(8, VerticalAlignment::center, {std::move(glyph), std::move(text), Spacer(4), std::move(propose)});
    row.padding(EdgeInsets{.leading = 10, .trailing = 4})
        .frame({.height = 32})
        .background(WFreeBlock(12), Alignment::center());
    // The whole row is the link, in the widget's text colour rather than a link's tint.
    View link = Link(std::move(row), windowLink(view, window).absoluteString());
    link.foregroundStyle(Theme::foregroundColor()).frame({.maxWidth = infinity});
    return link;
  });
}

}  // namespace

std::string windowRange(const CommonFree& window) { return clockOf(window.start) + "–" + clockOf(window.end); }

// The label stands in the middle of a sentence here, so "Now" loses its capital: "All free now ·
// 12:30–14:00". Any other label is used as it comes.
std::string allFreeText(const FriendsWidgetView& view, const CommonFree& window) {
  std::string label = view.timeLabel(window);
  if (label == "Now") label = "now";
  return "All free " + label + " · " + windowRange(window);
}

// "till" marks a free time here, whereas smallStateText uses it for a busy one. Free until 12:00
// reads "till 12:00", and busy until 09:30 reads "busy · 09:30".
std::string largeStateText(const FriendNow& state) {
  if (state.free) return state.until ? "till " + clockOf(static_cast<int>(*state.until)) : "all day";
  return state.until ? "busy · " + clockOf(static_cast<int>(*state.until)) : "busy";
}

Views smallTogetherSection(const FriendsWidgetView& view, const std::optional<CommonFree>& window) {
  const std::vector<Account> friends = view.chosenFriends();
  // Without a window the section keeps all its parts: a dash stands in for the times, and the
  // detail line says that none was found.
  View hero = window ? WHero(clockOf(window->start), "–" + clockOf(window->end), 28) : WHero("—", std::nullopt, 28);
  const std::string detail =
      window ? view.timeLabel(*window) + " · " + durationText(window->end - window->start) : "No common time soon";
  // front() is read for exactly one friend. Any other number, zero included, goes into the counted
  // form.
  const std::string with = friends.size() == 1 ? "You and " + friends.front().firstName()
                                               : "You and " + std::to_string(friends.size()) + " friends";
  return {WLabel("Free together", std::nullopt, std::nullopt, 0), hero.padding(Edges::top, 2), WSmallDetail(detail),
          columnSpacer(6),
          WSmallPanel(38, 40, {WAvatarStack(friends, 20, 3, MoreBadge::shown), WPanelText(with, "All free")})};
}

Views mediumTogetherSection(const FriendsWidgetView& view, const std::optional<CommonFree>& window) {
  Views left{WLabel("Free together", std::nullopt, std::nullopt, 0)};
  if (window) {
    View range = Text(windowRange(*window)).font(Font::system(26, FontWeight::semibold));
    range.tracking(-0.8).monospacedDigit().lineLimit(1).minimumScaleFactor(0.7).padding(Edges::top, 4);
    // The length is a difference in minutes: a window from 750 to 840 gives 90, shown as "1h 30m
    // free".
    View detail = Text(view.timeLabel(*window) + " · " + durationText(window->end - window->start) + " free")
                      .font(Font::system(12, FontWeight::medium));
    detail.foregroundStyle(Theme::mutedColor());
    left.push_back(std::move(range));
    left.push_back(std::move(detail));
    left.push_back(columnSpacer(6));
    left.push_back(WProposeButton(windowLink(view, *window)));
  } else {
    left.push_back(Text("No common time").font(Font::system(18, FontWeight::semibold)).padding(Edges::top, 6));
    View detail = Text("in the next two days").font(Font::system(12, FontWeight::medium));
    left.push_back(detail.foregroundStyle(Theme::mutedColor()));
  }
  std::vector<Account> people = view.chosenFriends();
  // The chart has room for three people. The check keeps resize from adding blank accounts to a
  // shorter list.
  if (people.size() > 3) people.resize(3);
  // The chart shows the day on which the window lies, and stays at offset 0 when there is none.
  View chart = WTogetherChart{.entry = view.entry,
                              .people = std::move(people),
                              .offset = window ? window->day : 0,
                              .minimum = 30,
                              .compact = true}
                   .body();
  chart.frame({.width = 140}).frame({.maxHeight = infinity});
  return {VStack(0, HorizontalAlignment::leading, std::move(left))
              .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}),
          std::move(chart)};
}

Views largeFriendsLayout(const FriendsWidgetView& view, const std::vector<FriendNow>& rows,
                         const std::optional<CommonFree>& window) {
  // Counts all the free among the chosen, so eight free friends read "8 free now" above six rows.
  const std::size_t free = view.freeNow().size();
  View count = Text(free >= 1 ? std::to_string(free) + " free now" : "No one free now")
                   .font(Font::system(12, FontWeight::semibold));
  count.foregroundStyle(free >= 1 ? Theme::onlineColor() : Theme::mutedColor());
  Views parts{HStack(
      8, VerticalAlignment::firstTextBaseline,
      {Text("Friends").font(Font::system(20, FontWeight::semibold)).tracking(-0.2), Spacer(), std::move(count)})};
  // Nothing is cut here to make room for the card, so the caller has to pass fewer rows when it is
  // shown.
  if (view.showsRequest()) parts.push_back(requestCard(view.entry.data->incoming));
  // 128 is where the bars begin in largeRow: avatar 28, spacing 8, name column 84, spacing 8. The
  // hours stand above the wrong minutes if one of these changes alone.
  parts.push_back(WHourScale(128).padding(Edges::top, 10));
  Views list;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // Each row but the first is preceded by a divider. Its inset of 36 is the avatar's 28 plus the
    // spacing of 8.
    if (index >= 1) list.push_back(WDivider(36));
    list.push_back(largeRow(view, rows[index]).id(rows[index].id()));
  }
  parts.push_back(VStack(0, HorizontalAlignment::center, std::move(list)).frame({.maxHeight = infinity}));
  if (window) parts.push_back(togetherRow(view, *window));
  return parts;
}

}  // namespace quorvel
