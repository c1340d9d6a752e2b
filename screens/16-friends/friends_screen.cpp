#include "screens/16-friends/friends_screen.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/app_clock.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/pause.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/free_together.h"
#include "screens/16-friends/friends_screen_parts.h"
#include "screens/16-friends/mac_friend_picker.h"
#include "screens/18-meetups/invitations_view.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"
#include "ui/kit/bar_segmented.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/empty_state_view.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/section_label.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

using Mode = FriendsRoute::Mode;

constexpr double narrowColumnWidth = 640;
constexpr double refreshSeconds = 20;
constexpr double routeSheetDelay = 0.3;
constexpr double routeScrollDelay = 0.35;

Awaitable<void> refreshLoop(std::weak_ptr<AppModel> weakModel) {
  for (;;) {
    const std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    co_await model->refreshFriends();
    co_await Clock::shared().sleep(refreshSeconds);
  }
}

Awaitable<void> scrollToSharingLater(std::function<void(const std::string&, ScrollAnchor, bool)> scroll) {
  // A cancelled wait scrolls all the same.
  co_await pause(routeScrollDelay);
  withAnimation(Animation::spring(0.5, 1.0), [&] { scroll("sharing", ScrollAnchor::top, true); });
}

View scrollingColumn(const FriendsScreenParts& parts, View content) {
  View scroll = ScrollView(Axis::vertical, {std::move(content)});
  const WeakAppModel model = parts.model;
  scroll.scrollIndicators(false).refreshable([model] { return model->refreshFriends(); });
  return scroll;
}

// The single-column layouts: at most 640 pt wide in the wide layouts, centred.
View limited(const FriendsScreenParts& parts, View column) {
  if (parts.wide) column.frame({.maxWidth = narrowColumnWidth});
  column.frame({.maxWidth = infinity, .alignment = Alignment::top()});
  return column;
}

}  // namespace

std::string meetingsLabel(int count) { return count < 1 ? "Meetings" : "Meetings (" + std::to_string(count) + ")"; }

bool FriendsScreenParts::hasAnyone() const {
  const FriendsState& state = model->friends.state();
  return !state.friends.empty() || !state.pending.empty() || !state.incoming.empty();
}

bool FriendsScreenParts::showsThreeColumns() const { return paneWidth.get() >= 1300 && hasAnyone(); }
bool FriendsScreenParts::showsTwoColumns() const { return paneWidth.get() >= 1000 && hasAnyone(); }

std::vector<std::string> FriendsScreenParts::activeFriendIDs() const {
  std::vector<std::string> active;
  for (const std::string& id : model->friends.state().friends)
    if (!model->friendDirectory().account(id).paused) active.push_back(id);
  return active;
}

int FriendsScreenParts::meetingsCount() const {
  return model->meetups.pendingInvitations() + model->chat.totalUnread();
}

View FriendsScreenParts::header() const {
  const FriendsScreenParts parts = *this;
  View title = Text("Friends").font(Font::system(TextStyle::title3).weight(FontWeight::semibold));
  title.tracking(-0.2);
  View row = HStack(8, VerticalAlignment::center, {
      std::move(title),
      Spacer(),
      GlassIconButton("qrcode.viewfinder", "Scan a code", 44, HoverTitle::slidesOut,
                      [parts] { parts.present(AppSheet::Plain::scanFriend); }),
      GlassIconButton("qrcode", "My QR code", 44, HoverTitle::slidesOut,
                      [parts] { parts.present(AppSheet::Plain::myCode); }),
      GlassIconButton("plus", "Invite a friend", 44, HoverTitle::slidesOut,
                      [parts] { parts.present(AppSheet::Plain::invite); }),
  });
  row.padding(EdgeInsets{30, 20, 10, 20});
  return row;
}

View FriendsScreenParts::modeBar() const {
  const State<Mode> shown = mode;
  const std::int64_t selection = mode.get() == Mode::friends ? 0 : mode.get() == Mode::free ? 1 : 2;
  View bar = BarSegmented("View", {{0, "Friends"}, {1, "Free together"}, {2, meetingsLabel(meetingsCount())}},
                          selection, SegmentLock::open, std::nullopt, [shown](std::int64_t value) {
                            shown.set(value == 0 ? Mode::friends : value == 1 ? Mode::free : Mode::invitations);
                          });
  bar.frame({.height = 48}).padding(EdgeInsets{12, 20, 16, 20});
  return bar;
}

View FriendsScreenParts::requestCard(const std::string& id) const {
  const Account account = model->friendDirectory().account(id);
  View stack = VStack(12, HorizontalAlignment::leading, {requestRow(account), requestActions(id)});
  stack.padding(16);
  View card = cardSurface(std::move(stack), Theme::surfaceColor(), 20);
  card.padding(EdgeInsets{0, 20, 16, 20})
      .id("request-" + id)
      .transition(Transition::opacity().combined(Transition::move(Edge::top)));
  return card;
}

View FriendsScreenParts::friendsGroup() const {
  const std::vector<std::string>& friends = model->friends.state().friends;
  if (friends.empty()) return EmptyView();
  const int minute = model->clock->minutesNow();
  Views rows;
  for (std::size_t index = 0; index < friends.size(); ++index)
    rows.push_back(friendRow(index, friends[index], minute).id(friends[index]));
  View group = InsetGroup(std::move(rows));
  group.padding(Edges::horizontal, 20);
  return group;
}

View FriendsScreenParts::pendingGroup() const {
  const std::vector<std::string>& pending = model->friends.state().pending;
  if (pending.empty()) return EmptyView();
  Views rows;
  for (std::size_t index = 0; index < pending.size(); ++index)
    rows.push_back(pendingRow(index, pending[index]).id(pending[index]));
  View label = SectionLabel("Pending");
  label.padding(Edges::top, 24).padding(Edges::horizontal, 4);
  View group = InsetGroup(std::move(rows));
  group.padding(Edges::horizontal, 20);
  return VStack(0, HorizontalAlignment::center, {std::move(label), std::move(group)});
}

View FriendsScreenParts::listBody() const {
  if (mode.get() == Mode::free) {
    View notice = Text(model->friends.state().friends.empty()
                           ? "Add a friend to compare free time."
                           : "Your friends have paused sharing, so there is nothing to compare right now.");
    notice.font(Font::system(TextStyle::body))
        .foregroundStyle(Theme::mutedColor())
        .multilineTextAlignment(HorizontalAlignment::center)
        .padding(EdgeInsets{40, 40, 0, 40})
        .transition(Transition::opacity());
    return notice;
  }
  View sharing = VStack(0, HorizontalAlignment::center, {sharingSection()});
  sharing.id("sharing");
  View body = VStack(0, HorizontalAlignment::center, {friendsGroup(), pendingGroup(), std::move(sharing)});
  body.transition(Transition::opacity());
  return body;
}

View FriendsScreenParts::friendsColumn() const {
  const FriendsScreenParts parts = *this;
  if (!hasAnyone()) {
    return EmptyStateView{.symbol = "person.2",
                          .title = "Nobody here yet",
                          .message = "Add a friend by email to see when you are both free",
                          .actionTitle = "Invite a friend",
                          .actionSymbol = "person.badge.plus",
                          .secondaryTitle = "Enter a friend's code",
                          .secondaryAction = [parts] { parts.present(AppSheet::Plain::scanFriend); },
                          .more = {{.title = "Show my code",
                                    .symbol = "qrcode",
                                    .action = [parts] { parts.present(AppSheet::Plain::myCode); }}},
                          .action = [parts] { parts.present(AppSheet::Plain::invite); }}
        .body();
  }
  Views items{header(), modeBar()};
  for (const std::string& id : model->friends.state().incoming) items.push_back(requestCard(id));
  items.push_back(listBody());
  View column = VStack(0, HorizontalAlignment::center, std::move(items));
  column.padding(Edges::bottom, 24).animation(Animation::easeOut(0.25), std::to_string(static_cast<int>(mode.get())));
  return column;
}

View FriendsScreenParts::invitationsColumn() const {
  View column = VStack(0, HorizontalAlignment::center, {header(), modeBar(), InvitationsView()});
  column.padding(Edges::bottom, 24);
  return column;
}

View FriendsScreenParts::freeTogetherColumn() const {
  const FriendsScreenParts parts = *this;
  Views inset{header(), modeBar()};
  for (const std::string& id : model->friends.state().incoming) inset.push_back(requestCard(id));
  View comparison = FreeTogether{
      .friendIDs = activeFriendIDs(),
      .initialDay = route.day,
      .external = freeSelection.binding(),
      .onShowAll = [parts] {
        parts.setShowAllFriends(true);
      }}.body();
  comparison.safeAreaInset(Edge::top, VStack(0, HorizontalAlignment::center, std::move(inset)));
  return comparison;
}

View FriendsScreenParts::pickerOverlay() const {
  if (!showAllFriends.get()) return EmptyView();
  const FriendsScreenParts parts = *this;
  View picker = MacFriendPicker{
      .friends = activeFriendIDs(), .selection = freeSelection.binding(), .onClose = [parts] {
        parts.setShowAllFriends(false);
      }}.body();
  picker.transition(Transition::move(Edge::leading).combined(Transition::opacity()));
  return picker;
}

View FriendsScreenParts::layout() const {
  if (showsThreeColumns()) return threePaneLayout();
  if (showsTwoColumns()) return twoPaneLayout(meetingsCount());
  if (mode.get() == Mode::invitations) return limited(*this, scrollingColumn(*this, invitationsColumn()));
  if (mode.get() == Mode::free && hasAnyone() && !activeFriendIDs().empty())
    return limited(*this, freeTogetherColumn());
  return limited(*this, scrollingColumn(*this, friendsColumn()));
}

void FriendsScreenParts::applyRoute(const FriendsRoute& next) const {
  bool applied = false;
  auto presentLater = [this, &applied](AppSheet sheet) {
    model.start(model->showSheetAfter(routeSheetDelay, std::move(sheet)));
    applied = true;
  };
  if (next.openInvite) presentLater(AppSheet{AppSheet::Plain::invite});
  if (next.detail) presentLater(AppSheet{AppSheet::FriendDetail{.friendID = *next.detail}});
  if (next.invitation) {
    mode.set(Mode::invitations);
    presentLater(AppSheet{AppSheet::Invitation{.meetupID = *next.invitation}});
  }
  if (next.scrollToSharing) {
    mode.set(Mode::friends);
    model.start(scrollToSharingLater(scroll));
    applied = true;
  }
  if (applied) model->friendsRoute.set(FriendsRoute{.mode = next.mode, .day = next.day});
}

void FriendsScreenParts::routeChanged(const FriendsRoute& next) const {
  mode.set(next.mode);
  if (next.mode == Mode::free || next.mode == Mode::invitations) rightMode.set(next.mode);
  applyRoute(next);
}

View FriendsScreen(FriendsRoute route) {
  return Component([route = std::move(route)](ViewContext& context) {
    AppModel& model = appModel(context);
    const FriendsScreenParts parts{.model = WeakAppModel(model),
                                   .wide = context.environment().isWide,
                                   .route = route,
                                   .mode = context.state("mode", route.mode),
                                   .blockTarget = context.state("blockTarget", std::optional<Account>()),
                                   .report = context.state("report", std::optional<ReportTarget>()),
                                   .paneWidth = context.state("paneWidth", 0.0),
                                   .freeSelection = context.state("freeSelection", std::vector<std::string>()),
                                   .showAllFriends = context.state("showAllFriends", false),
                                   .rightMode = context.state("rightMode", Mode::free),
                                   .scroll = context.scrollProxy()};
    View content = parts.layout();
    const State<double> paneWidth = parts.paneWidth;
    const State<bool> showAll = parts.showAllFriends;
    content.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
        .onGeometryChange([paneWidth](Size size) { paneWidth.set(size.width); })
        .id("friends-screen")
        .overlay(parts.pickerOverlay(), Alignment::leading())
        .animation(Animation::easeOut(0.22), showAll.get() ? "picker" : "");
    content.background(Theme::backgroundColor())
        .navigationTitle("Friends")
        .navigationBarHidden()
        .toolbarItem(View::ToolbarPlacement::leading,
                     Menu(views::Image("qrcode.viewfinder")
                              .foregroundStyle(Theme::foregroundColor())
                              .accessibilityLabel("Add by QR code"),
                          {Button(Label("Scan a code", "qrcode.viewfinder"),
                                  [parts] { parts.present(AppSheet::Plain::scanFriend); }),
                           Button(Label("My QR code", "qrcode"), [parts] { parts.present(AppSheet::Plain::myCode); })}))
        .toolbarItem(View::ToolbarPlacement::trailing,
                     Button(views::Image("plus").foregroundStyle(Theme::foregroundColor()), [parts] {
                       parts.present(AppSheet::Plain::invite);
                     }).accessibilityLabel("Invite a friend"));
    reportSheet(content, parts.report);
    std::weak_ptr<AppModel> weakModel = model.weak_from_this();
    content.onAppear([parts, route] { parts.applyRoute(route); })
        .onChange<FriendsRoute>(route,
                                [parts](const FriendsRoute&, const FriendsRoute& next) { parts.routeChanged(next); })
        .task([weakModel] { return refreshLoop(weakModel); });
    return content;
  });
}

}  // namespace quorvel
