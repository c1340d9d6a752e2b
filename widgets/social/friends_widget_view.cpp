/*
 * Turns an entry and a configuration into the Friends widget's view. The derived lists build on
 * each other: chosen ids become accounts, accounts become states at the entry's moment, and the
 * free ones feed the summary, while the search for a common time starts from the same accounts.
 * body() tests for the empty state, then the paused state, then picks a section by family, so the
 * order of its checks decides which state wins. FriendsWidget() wraps the result in the widget's
 * root with a route that follows the mode.
 */
#include "widgets/social/friends_widget_view.h"

#include <algorithm>

#include "model/friend_directory.h"
#include "platform/ui/view/views.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"
#include "widgets/provider/widget_configuration.h"
#include "widgets/social/friend_requests.h"
#include "widgets/social/friends_now_lists.h"
#include "widgets/social/friends_together.h"

namespace quorvel {

using namespace views;

// No value from selectedFriendIDs() means every friend. A selection whose people are all gone
// gives an empty list instead and does not fall back to everyone.
std::vector<std::string> FriendsWidgetView::chosenIDs() const {
  const std::vector<std::string>& friends = entry.data->friendIDs;
  const std::optional<std::vector<std::string>> chosen = selectedFriendIDs(config.people.value);
  if (!chosen) return friends;
  std::vector<std::string> kept;
  // Walking the choice rather than the friends is what keeps the chosen order.
  for (const std::string& id : *chosen)
    if (std::ranges::find(friends, id) != friends.end()) kept.push_back(id);
  return kept;
}

std::vector<Account> FriendsWidgetView::chosenFriends() const {
  std::vector<Account> accounts;
  for (const std::string& id : chosenIDs()) accounts.push_back(FriendDirectory::shared().account(id));
  return accounts;
}

std::vector<FriendNow> FriendsWidgetView::chosenNow() const { return entry.friendsNow(chosenFriends()); }

std::vector<FriendNow> FriendsWidgetView::freeNow() const {
  std::vector<FriendNow> free = chosenNow();
  // Erasing keeps the order of the rest, so the first friend left is the one whose free time ends
  // soonest, and freeSummary() names that one first.
  std::erase_if(free, [](const FriendNow& state) { return !state.free; });
  return free;
}

std::optional<FriendsWidgetView::CommonFree> FriendsWidgetView::nextCommonFree() const {
  const std::vector<Account> friends = chosenFriends();
  const std::int64_t now = entry.wholeMinute();
  for (int day = 0; day <= 2; ++day)
    for (const Interval& window : entry.peopleSlots(friends, entry.dayDate(day), 30)) {
      // Today's window may already have begun, so its start moves up to the current minute: at
      // 12:30 a window of 480 to 1140 becomes 750 to 1140. The 20 minute limit applies to what is
      // left after that; later days rely on the 30 minutes asked of peopleSlots().
      const std::int64_t start = day == 0 ? std::max(window.s, now) : window.s;
      if (day == 0 && window.e - start < 20) continue;
      return CommonFree{.start = static_cast<int>(start), .end = static_cast<int>(window.e), .day = day};
    }
  return std::nullopt;
}

std::string FriendsWidgetView::freeSummary() const {
  const std::vector<FriendNow> free = freeNow();
  switch (free.size()) {
    case 0: return "No one's free right now";
    case 1: return free[0].acc.firstName() + " is free now";
    case 2: return free[0].acc.firstName() + " and " + free[1].acc.firstName() + " are free now";
    // At least three are free here, so the count after the first name is 2 or more and the plural
    // holds.
    default: return free[0].acc.firstName() + " and " + std::to_string(free.size() - 1) + " others are free now";
  }
}

std::string FriendsWidgetView::statusText(const FriendNow& state) {
  // Paused is tested first, since such a friend would otherwise read as plain "Busy".
  if (state.acc.paused) return "Paused sharing";
  if (state.free) return state.until ? "Free until " + clockOf(static_cast<int>(*state.until)) : "Free all day";
  return state.until ? "Busy until " + clockOf(static_cast<int>(*state.until)) : "Busy";
}

std::string FriendsWidgetView::timeLabel(const CommonFree& window) const {
  if (window.day != 0) return dayLabel(entry, window.day, WeekdayName::full) + " " + clockOf(window.start);
  // Both sides are minutes since midnight of the entry's day. At 14:00 (840) a start of 899 gives
  // "in 59 min" and 900 gives "at 15:00".
  const auto wait = window.start - entry.wholeMinute();
  if (wait <= 0) return "Now";
  if (wait < 60) return "in " + std::to_string(wait) + " min";
  return "at " + clockOf(window.start);
}

bool FriendsWidgetView::showsRequest() const { return config.requests.value && !entry.data->incoming.empty(); }

View FriendsWidgetView::body() const {
  const bool small = family == WidgetFamily::systemSmall;
  // A waiting request keeps a student without friends out of this state, so that it can still be
  // answered.
  if (entry.data->friendIDs.empty() && !showsRequest()) {
    Views parts{WInvite(QuorGlyphKind::friends, "See when friends are free",
                        small ? "Add a friend to start." : "Show your QR code to a friend, or scan theirs.",
                        std::nullopt, std::nullopt, small ? InviteSize::compact : InviteSize::regular)};
    if (!small)
      parts.push_back(VStack(8, HorizontalAlignment::center,
                             {WActionTile(WAction::myCode, 44, Caption::shown, 0.5),
                              WActionTile(WAction::scanCode, 44, Caption::shown, 0.5)})
                          .frame({.width = 70}));
    return HStack(14, VerticalAlignment::center, std::move(parts));
  }
  if (entry.data->paused)
    return WInvite(QuorGlyphKind::friends, "Sharing paused",
                   "Your friends can't see your schedule, and you can't compare. Resume in Quorvel.", std::nullopt,
                   std::nullopt, small ? InviteSize::compact : InviteSize::regular);

  const auto filling = [](View stack) {
    return stack.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  };
  const bool together = config.mode.value == WFriendsMode::together;
  if (small) {
    // A request takes the whole small widget in either mode. showsRequest() also guarantees the
    // non-empty list that front() needs.
    if (showsRequest()) {
      const std::string& id = entry.data->incoming.front();
      return filling(VStack(0, HorizontalAlignment::leading,
                            smallRequestRow(id, FriendDirectory::shared().account(id),
                                            static_cast<std::int64_t>(entry.data->incoming.size()))));
    }
    if (together)
      return filling(VStack(0, HorizontalAlignment::leading, smallTogetherSection(*this, nextCommonFree())));
    std::vector<FriendNow> rows = chosenNow();
    // Free friends are sorted first, so the cut drops busy ones before free ones.
    if (rows.size() > 3) rows.resize(3);
    return filling(VStack(0, HorizontalAlignment::leading, smallFreeNowList(*this, rows)));
  }
  if (family == WidgetFamily::systemMedium) {
    if (together && !chosenFriends().empty())
      return HStack(16, VerticalAlignment::top, mediumTogetherSection(*this, nextCommonFree()));
    std::vector<Account> accounts;
    for (const FriendNow& state : chosenNow()) accounts.push_back(state.acc);
    return HStack(16, VerticalAlignment::top, mediumNowLayout(*this, accounts));
  }
  std::vector<FriendNow> rows = chosenNow();
  const std::size_t shown = showsRequest() ? 4 : 6;
  if (rows.size() > shown) rows.resize(shown);
  // With no friends the search would return the student's own free time, so it is skipped.
  const std::optional<CommonFree> window = chosenFriends().empty() ? std::nullopt : nextCommonFree();
  return VStack(0, HorizontalAlignment::leading, largeFriendsLayout(*this, rows, window));
}

View FriendsWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  const FriendsConfig config = configurationOf<FriendsConfig>(entry.config);
  const char* route = config.mode.value == WFriendsMode::together ? "free" : "friends";
  // The closure holds its own copy of the view, entry and configuration, so it does not depend on
  // this function's locals.
  return WidgetRoot(
      entry.quor.data->accent, config.appearance.value, route,
      [view = FriendsWidgetView{.family = family, .entry = entry.quor, .config = config}] {
        // Every state fills the widget, so the sections' spacers push their rows to the bottom.
        return view.body().frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
      });
}

View columnSpacer(double minLength) { return Spacer(minLength).frame({.maxHeight = infinity}); }

}  // namespace quorvel
