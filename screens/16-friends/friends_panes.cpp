// The wide layouts of the friends screen: the friend column beside the comparison, and
// from 1300 pt the meetings as a third pane.
#include "app/model/app_model.h"
#include "model/friends_store.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/free_together.h"
#include "screens/16-friends/friends_screen_parts.h"
#include "screens/18-meetups/invitations_view.h"
#include "ui/kit/bar_segmented.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

using Mode = FriendsRoute::Mode;

View pane(View content) {
  content.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()});
  return content;
}

View scrollingPane(const WeakAppModel& model, View content) {
  View scroll = ScrollView(Axis::vertical, {std::move(content)});
  scroll.scrollIndicators(false).refreshable([model] { return model->refreshFriends(); });
  return pane(std::move(scroll));
}

View nothingToCompare() {
  View notice = Text("Your friends have paused sharing, so there is nothing to compare right now.");
  notice.font(Font::system(TextStyle::body))
      .foregroundStyle(Theme::mutedColor())
      .multilineTextAlignment(HorizontalAlignment::center)
      .padding(EdgeInsets{40, 40, 0, 40});
  return notice;
}

}  // namespace

void FriendsScreenParts::present(AppSheet::Plain sheet) const { model->presentSheet(AppSheet{sheet}); }

void FriendsScreenParts::setShowAllFriends(bool value) const {
  withAnimation(Animation::easeOut(0.22), [&] { showAllFriends.set(value); });
}

View FriendsScreenParts::paneHeader(std::string title) {
  View text = Text(std::move(title)).font(Font::system(TextStyle::title3).weight(FontWeight::semibold));
  text.tracking(-0.2)
      .frame({.maxWidth = infinity, .minHeight = 44, .alignment = Alignment::leading()})
      .padding(EdgeInsets{30, 20, 10, 20});
  return text;
}

View FriendsScreenParts::comparisonInPane() const {
  const std::vector<std::string> active = activeFriendIDs();
  if (active.empty()) return nothingToCompare();
  const FriendsScreenParts parts = *this;
  return FreeTogether{.friendIDs = active,
                      .initialDay = route.day,
                      .external = freeSelection.binding(),
                      .onShowAll = [parts] { parts.setShowAllFriends(true); }}
      .body();
}

View FriendsScreenParts::wideFriendsColumn() const {
  Views items{header()};
  for (const std::string& id : model->friends.state().incoming) items.push_back(requestCard(id));
  items.push_back(friendsGroup());
  items.push_back(pendingGroup());
  View sharing = VStack(0, HorizontalAlignment::center, {sharingSection()});
  sharing.id("sharing");
  items.push_back(std::move(sharing));
  View column = VStack(0, HorizontalAlignment::center, std::move(items));
  column.padding(Edges::bottom, 24);
  return column;
}

View FriendsScreenParts::sidePane(int count) const {
  const State<Mode> right = rightMode;
  View bar = BarSegmented("View", {{0, "Free together"}, {1, meetingsLabel(count)}},
                          rightMode.get() == Mode::invitations ? 1 : 0, SegmentLock::open, std::nullopt,
                          [right](std::int64_t value) { right.set(value == 1 ? Mode::invitations : Mode::free); });
  bar.frame({.height = 48}).padding(EdgeInsets{28, 20, 12, 20});
  View below;
  if (rightMode.get() == Mode::invitations) {
    View invitations = InvitationsView();
    invitations.padding(Edges::bottom, 24);
    below = scrollingPane(model, std::move(invitations));
  } else {
    below = comparisonInPane();
  }
  return VStack(0, HorizontalAlignment::center, {std::move(bar), std::move(below)});
}

View FriendsScreenParts::freeTogetherPane() const {
  return VStack(0, HorizontalAlignment::center, {paneHeader("Free together"), comparisonInPane()});
}

View FriendsScreenParts::meetingsPane() const {
  return VStack(0, HorizontalAlignment::center, {paneHeader("Meetings"), InvitationsView()});
}

View FriendsScreenParts::twoPaneLayout(int count) const {
  return HStack(0, VerticalAlignment::top, {
      scrollingPane(model, wideFriendsColumn()),
      pane(VStack(0, HorizontalAlignment::center, {sidePane(count)})),
  });
}

View FriendsScreenParts::threePaneLayout() const {
  View meetings = VStack(0, HorizontalAlignment::center, {meetingsPane()});
  meetings.padding(Edges::bottom, 24);
  return HStack(0, VerticalAlignment::top, {
      scrollingPane(model, wideFriendsColumn()),
      pane(VStack(0, HorizontalAlignment::center, {freeTogetherPane()})),
      scrollingPane(model, std::move(meetings)),
  });
}

}  // namespace quorvel
