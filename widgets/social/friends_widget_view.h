#pragma once
// The Friends widget: for the friends its configuration names (all of them when it names
// none), who is free right now and until when, or the next time the student and all of
// them are free, with the first friend request answered in place. This is the frame: what
// it derives from the entry, its empty and paused states, and which section fills each
// family; the sections are in friends_now_lists, friend_requests and friends_together.
//
//   FriendsWidget(entry, family)   // the widget's content, in its root
//   FriendsWidgetView{.family = family, .entry = quor, .config = config}.nextCommonFree()

#include <optional>
#include <string>
#include <vector>

#include "intents/campus_configurations.h"
#include "model/account.h"
#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_family.h"
#include "widgets/data/quor_entry.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

struct FriendsWidgetView {
  // A window of the day `day` days after the entry's (0 to 2), in minutes since midnight.
  struct CommonFree {
    int start = 0;
    int end = 0;
    int day = 0;
    friend bool operator==(const CommonFree&, const CommonFree&) = default;
  };

  WidgetFamily family = WidgetFamily::systemSmall;
  QuorEntry entry;
  FriendsConfig config;

  // The chosen people who are still friends, in the chosen order; every friend when none is chosen.
  std::vector<std::string> chosenIDs() const;
  std::vector<Account> chosenFriends() const;
  // Free first; within each, the state that ends soonest first (no end last), ties in chosen order.
  std::vector<FriendNow> chosenNow() const;
  std::vector<FriendNow> freeNow() const;
  // The first window of at least 30 minutes that the student and the chosen friends who
  // share share today (with 20 minutes still left of it), tomorrow or the day after.
  std::optional<CommonFree> nextCommonFree() const;
  // "Daz and Ben are free now".
  std::string freeSummary() const;
  // "Free until 14:05", "Busy", "Paused sharing", …
  static std::string statusText(const FriendNow& state);
  // "Now", "in 20 min", "at 15:00", "Tomorrow 09:00".
  std::string timeLabel(const CommonFree& window) const;

  // A friend request is waiting and the configuration shows requests.
  bool showsRequest() const;

  View body() const;
};

View FriendsWidget(const QuorConfigEntry& entry, WidgetFamily family);

// A spacer of a column that takes all the height the column is offered, so what follows it
// sits at the bottom: the column grows with it instead of keeping its content's height.
View columnSpacer(double minLength);

}  // namespace quorvel
