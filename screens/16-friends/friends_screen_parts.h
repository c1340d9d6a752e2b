#pragma once
// The builders of the friends screen, over one render's view state: the single-column
// layouts and the route (friends_screen.cpp), the two- and three-pane layouts
// (friends_panes.cpp), and the request cards, rows and sharing settings
// (friend_request_rows.cpp). A value: copies share the state handles, so closures keep
// one and work after the render.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/app_sheet.h"
#include "app/model/friends_route.h"
#include "app/model/weak_app_model.h"
#include "model/account.h"
#include "platform/ui/view/view.h"
#include "platform/ui/view/view_context.h"
#include "screens/17-friend-sheets/report_sheet.h"

namespace quorvel {

class AppModel;

struct FriendsScreenParts {
  WeakAppModel model;
  bool wide = false;
  FriendsRoute route;
  State<FriendsRoute::Mode> mode;
  State<std::optional<Account>> blockTarget;
  State<std::optional<ReportTarget>> report;
  State<double> paneWidth;
  State<std::vector<std::string>> freeSelection;
  State<bool> showAllFriends;
  State<FriendsRoute::Mode> rightMode;
  std::function<void(const std::string&, ScrollAnchor, bool)> scroll;

  // Derived at every render.
  bool hasAnyone() const;
  bool showsThreeColumns() const;
  bool showsTwoColumns() const;
  std::vector<std::string> activeFriendIDs() const;
  int meetingsCount() const;

  // The single column and the route.
  View layout() const;
  View header() const;
  View modeBar() const;
  View requestCard(const std::string& id) const;
  View friendsGroup() const;
  View pendingGroup() const;
  View listBody() const;
  View friendsColumn() const;
  View invitationsColumn() const;
  View freeTogetherColumn() const;
  View pickerOverlay() const;
  void applyRoute(const FriendsRoute& route) const;
  void routeChanged(const FriendsRoute& route) const;

  // The panes.
  void present(AppSheet::Plain sheet) const;
  View twoPaneLayout(int count) const;
  View threePaneLayout() const;
  View wideFriendsColumn() const;
  View sidePane(int count) const;
  View freeTogetherPane() const;
  View meetingsPane() const;
  static View paneHeader(std::string title);
  void setShowAllFriends(bool value) const;
  // The comparison, or the notice when nobody can be compared.
  View comparisonInPane() const;

  // Requests, rows and sharing.
  View requestRow(const Account& account) const;
  View requestActions(const std::string& id) const;
  Views rowMenu(const Account& account) const;
  View friendRow(std::size_t index, const std::string& id, int minuteNow) const;
  View pendingRow(std::size_t index, const std::string& id) const;
  View sharingSection() const;
};

// "Meetings", or "Meetings (3)" with a count above 0.
std::string meetingsLabel(int count);

}  // namespace quorvel
