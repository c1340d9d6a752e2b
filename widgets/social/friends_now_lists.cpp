/*
 * Turns the states of friends into the small list and the medium layout of who is free now. The
 * view supplies counts, order and the summary sentence, and the code here makes text, rows and
 * dividers of them. Both layouts open with the same heading and share one divider helper, which
 * takes the row builder as a parameter. The small list draws the rows it is handed, while the
 * medium layout fetches its own and cuts them to three.
 */
#include "widgets/social/friends_now_lists.h"

#include "ui/theme/theme.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/planning/planning_days.h"
#include "widgets/social/friend_requests.h"

namespace quorvel {

using namespace views;

namespace {

View smallFriendRow(const FriendNow& state) {
  View name = Text(state.acc.firstName()).font(Font::system(12.5, FontWeight::semibold));
  name.lineLimit(1).minimumScaleFactor(0.8).opacity(state.free ? 1 : 0.55);
  View trailing = Text(smallStateText(state));
  if (state.free) {
    View dot = Circle().fill(Theme::onlineColor()).frame({.width = 5, .height = 5});
    dot.widgetAccentable();
    // The text is wrapped before the font is set, so the styles below apply to the stack of dot
    // and text as they do to the bare text.
    trailing = HStack(4, VerticalAlignment::center, {std::move(dot), std::move(trailing)});
    trailing.foregroundStyle(Theme::mutedColor());
  } else {
    trailing.foregroundStyle(Theme::mutedColor().opacity(0.8));
  }
  // The time keeps its full width, so a long name is what gives way: it shrinks to 0.8 and is then
  // cut.
  trailing.font(Font::system(11, FontWeight::medium)).monospacedDigit().fixedSize();
  return HStack(7, VerticalAlignment::center, {WAvatar(state.acc, 22), std::move(name), Spacer(2), std::move(trailing)})
      .frame({.height = 27});
}

View mediumFriendRow(const FriendNow& state) {
  View name = Text(state.acc.firstName()).font(Font::system(13, FontWeight::semibold));
  name.lineLimit(1);
  return HStack(10, VerticalAlignment::center,
                {WAvatar(state.acc, 28),
                 VStack(1, HorizontalAlignment::leading,
                        {std::move(name), WStatus({.free = state.free, .text = FriendsWidgetView::statusText(state)})}),
                 Spacer(0)})
      .frame({.maxHeight = infinity});
}

// One row per state, a divider between two rows.
template <class Row>
View rowsWithDividers(const std::vector<FriendNow>& rows, double inset, Row row) {
  Views list;
  // Three rows get two dividers and one row gets none. The id comes from the friend and not from
  // the position, so a row keeps its identity when the order changes.
  for (std::size_t index = 0; index < rows.size(); ++index) {
    list.push_back(row(rows[index]).id(rows[index].id()));
    if (index + 1 < rows.size()) list.push_back(WDivider(inset));
  }
  return VStack(0, HorizontalAlignment::center, std::move(list));
}

}  // namespace

View friendsHeading(const FriendsWidgetView& view) {
  // The requests switch is not consulted: one request and two open invitations give 3 whether or
  // not the card is shown.
  const auto waiting = view.entry.data->incoming.size() + pendingInvitations(*view.entry.data).size();
  return WLabel("Friends", std::nullopt, std::nullopt, static_cast<std::int64_t>(waiting));
}

// A state without an end reads "all day" when free and "busy" otherwise, as for a paused friend.
// An end at minute 845 reads "14:05", or "till 14:05" when busy.
std::string smallStateText(const FriendNow& state) {
  if (state.free) return state.until ? clockOf(static_cast<int>(*state.until)) : "all day";
  return state.until ? "till " + clockOf(static_cast<int>(*state.until)) : "busy";
}

Views smallFreeNowList(const FriendsWidgetView& view, const std::vector<FriendNow>& rows) {
  // Counts every chosen friend who is free, not the rows, so the number can be higher than the
  // rows suggest.
  const std::size_t free = view.freeNow().size();
  View title = WSmallTitle(free >= 1 ? std::to_string(free) + " free now" : "No one free", 1);
  // The inset 29 is the avatar's 22 plus the row's spacing of 7, so the divider starts below the
  // name. The medium rows use 28 + 10 = 38 in the same way; change them together.
  return {friendsHeading(view), title.padding(Edges::top, 4), columnSpacer(6),
          rowsWithDividers(rows, 29, smallFriendRow)};
}

Views mediumNowLayout(const FriendsWidgetView& view, const std::vector<Account>& accounts) {
  Views left{friendsHeading(view)};
  if (!accounts.empty()) left.push_back(WAvatarStack(accounts, 30, 3, MoreBadge::shown).padding(Edges::top, 8));
  left.push_back(columnSpacer(6));
  View sentence = Text(view.chosenFriends().empty() ? "New friend request" : view.freeSummary())
                      .font(Font::system(14, FontWeight::semibold));
  sentence.lineLimit(3).minimumScaleFactor(0.85).fixedSize(Axis::vertical);
  left.push_back(std::move(sentence));
  View leftColumn = VStack(0, HorizontalAlignment::leading, std::move(left))
                        .frame({.width = 118, .maxHeight = infinity, .alignment = Alignment::topLeading()});

  // front() needs a waiting request, so this line depends on showsRequest() being false for an
  // empty list.
  if (view.showsRequest()) return {std::move(leftColumn), friendRequestCard(view.entry.data->incoming.front())};
  std::vector<FriendNow> rows = view.chosenNow();
  // The check matters because resize on a shorter list would append blank states, which would be
  // drawn as rows.
  if (rows.size() > 3) rows.resize(3);
  // The rows share the column's height.
  return {std::move(leftColumn),
          rowsWithDividers(rows, 38, mediumFriendRow).frame({.maxWidth = infinity, .maxHeight = infinity})};
}

}  // namespace quorvel
