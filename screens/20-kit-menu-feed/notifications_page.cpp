/*
 * Draws the notification feed: a header with filter chips above a list of swipeable rows.
 * NotificationsPage gathers the model and three pieces of view state into a FeedListPage, which
 * the helpers read and their callbacks copy and write to. Removing, marking as read and opening an
 * item go through the model. All rows share one swiped id and one offset, so at most one row is
 * out of place at a time, and code that changes one of the two must keep the other in step.
 */
#include "screens/20-kit-menu-feed/notifications_page.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/ui/view/animation.h"
#include "platform/ui/view/views.h"
#include "screens/20-kit-menu-feed/notif_filter.h"
#include "screens/20-kit-menu-feed/student_kit_page.h"
#include "stores/notification_feed_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_chip.h"
#include "ui/kit/glass_container.h"
#include "ui/kit/mac_page_header.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Given to the drag on the whole page; the drags on single rows do without it.
constexpr double edgeSwipeRecognition = 20;
// Serves as the button's width and as the resting offset of an open row, so the button fills
// exactly the gap that the row leaves.
constexpr double removeButtonWidth = 88;
constexpr Color removeButtonFill = Color::hex(0xFF3B30);

// The page's view state: the chosen filter, and the row a swipe moves or holds open.
struct FeedListPage {
  WeakAppModel model;
  State<NotifFilter> filter;
  // The id of the row being dragged or held open; nullopt when all rows are closed.
  State<std::optional<std::string>> swipedRow;
  // Zero or negative, as rows move towards the leading side only. It applies to the row named by
  // swipedRow.
  State<double> swipeOffset;
};

// Clears the swipe before the item goes, so no id of a removed row stays behind. Swipe, overlay
// button and context menu all end up here.
void removeFeedItem(const FeedListPage& page, const std::string& id) {
  page.swipedRow.set(std::nullopt);
  page.swipeOffset.set(0);
  // The removal alone is animated; the swipe state above is reset at once. The lambda takes its
  // own copy of the id.
  withAnimation(Animation::spring(), [model = page.model, id] { model->feed.remove(id); });
}

// A drag towards the leading side follows the finger; on release it removes the item
// past the removal distance, holds the "Remove" button open past the reveal distance,
// and closes otherwise.
void followSwipe(const FeedListPage& page, const std::string& id, const DragValue& drag) {
  // Cuts off movement the other way: a translation of 30 becomes 0, while -50 stays -50.
  const double offset = std::min(0.0, drag.translation.x);
  // While the finger moves, the offset is set without animation so that the row keeps up with it.
  // The early return leaves the distances below to be judged on release.
  if (drag.phase == DragPhase::changed) {
    // Taking over the id also closes a row held open before, since that row no longer matches and
    // is drawn at offset 0.
    page.swipedRow.set(id);
    page.swipeOffset.set(offset);
    return;
  }
  // The offset is negative, so its sign is turned for the comparison. Removal is tested first; in
  // the other order, a swipe long enough to remove would stop at showing the button.
  if (-offset >= feedRowRemovalDistance) {
    removeFeedItem(page, id);
  } else if (-offset >= feedRowRevealDistance) {
    // Settles at -88 however far the finger went, so the row rests right beside the button.
    withAnimation(Animation::easeOut(0.2), [&] {
      page.swipedRow.set(id);
      page.swipeOffset.set(-removeButtonWidth);
    });
  } else {
    withAnimation(Animation::easeOut(0.2), [&] {
      page.swipedRow.set(std::nullopt);
      page.swipeOffset.set(0);
    });
  }
}

View feedHeader(const FeedListPage& page) {
  AppModel& model = *page.model;
  // The button is there only while something is unread; otherwise an empty view takes its place in
  // the header.
  View trailing = model.feed.unreadCount() >= 1
                      ? buttonStyle(Button("Mark all read", [&model] { model.feed.markAllRead(); }),
                                    TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = false})
                      : EmptyView();
  Views chips;
  // A tap just stores the filter; the list and the highlighted chip follow from that state. The
  // raw value serves as a stable id for each chip.
  for (NotifFilter filter : allNotifFilters())
    chips.push_back(GlassChip(std::string(title(filter)), page.filter.get() == filter, [state = page.filter, filter] {
                      state.set(filter);
                    }).id(std::string(rawValue(filter))));
  View strip =
      ScrollView(Axis::horizontal, {QuorGlassContainer(8, HStack(8, VerticalAlignment::center, std::move(chips)))
                                        .padding(Edges::horizontal, 16)
                                        .padding(Edges::vertical, 8)});
  strip.scrollIndicators(false);
  return VStack(0, HorizontalAlignment::center,
                {MacPageHeader("Notifications", std::move(trailing)), std::move(strip)});
}

// feedList adds this row for any filter and even for an empty feed, so the refresh attached to it
// doesn't depend on there being items.
View feedNoteRow(AppModel& model) {
  View note = Text("Class reminders are sent as regular notifications. This is your feed for everything else.");
  note.font(Font::system(TextStyle::footnote))
      .foregroundStyle(Theme::mutedColor())
      .listRowBackground(Color::clear())
      .listRowSeparatorHidden()
      .listRowInsets(EdgeInsets{4, 20, 0, 20})
      // Each time the note comes on screen the feed is read again.
      .task([&model] { return model.refreshNotifications(); });
  return note;
}

// Also shown when the feed has items but none of the chosen kind, hence a message per filter:
// `friends` gives "No friend updates right now".
View feedEmptyState(NotifFilter filter) {
  View symbol = views::Image("bell.slash").font(Font::system(30)).foregroundStyle(Theme::mutedColor());
  View caughtUp = Text("You're all caught up");
  caughtUp.font(Font::system(TextStyle::body).weight(FontWeight::semibold)).padding(Edges::top, 12);
  View message = Text(std::string(emptyMessage(filter)));
  message.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()).padding(Edges::top, 4);
  View state = VStack(0, HorizontalAlignment::center, {std::move(symbol), std::move(caughtUp), std::move(message)});
  state.frame({.maxWidth = infinity})
      .padding(Edges::top, 80)
      .listRowBackground(Color::clear())
      .listRowSeparatorHidden();
  return state;
}

View feedItemLabel(const Notif& item) {
  const NotifBadgeStyle badge = notifBadgeStyle(item.type);
  View symbol = views::Image(badge.symbol).font(Font::system(17)).foregroundStyle(badge.tint);
  symbol.frame({.width = 36, .height = 36}).background(Circle().fill(badge.fill));
  View text = Text(item.text);
  // Unread items are set in semibold, in addition to the dot.
  text.font(Font::system(15, item.read ? FontWeight::regular : FontWeight::semibold))
      .multilineTextAlignment(HorizontalAlignment::leading);
  View ago = Text(item.ago);
  ago.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  View row = HStack(
      12, VerticalAlignment::top,
      {std::move(symbol), VStack(2, HorizontalAlignment::leading, {std::move(text), std::move(ago)}), Spacer(0)});
  row.foregroundStyle(Theme::foregroundColor()).padding(Edges::vertical, 4);
  // The unread dot sits in the row's leading inset.
  View dot = Circle().fill(Theme::shared().accentColor());
  // A read item hides its dot through opacity, so the row has the same views either way. The row's
  // leading inset is 28, so moving the dot by -16 puts it 12 to 20 points from the edge, clear of
  // the badge.
  dot.frame({.width = 8, .height = 8}).offset(-16, 0).opacity(item.read ? 0 : 1);
  return ZStack(Alignment::leading(), {std::move(row), std::move(dot)});
}

View feedRemoveButton(const FeedListPage& page, const std::string& id) {
  View label = VStack(2, HorizontalAlignment::center,
                      {views::Image("trash"), Text("Remove").font(Font::system(TextStyle::footnote))});
  // The width is fixed and the height takes what the row offers, so the red area matches rows of
  // one or several lines of text.
  label.foregroundStyle(Color::white())
      .frame({.width = removeButtonWidth, .maxHeight = infinity})
      .background(removeButtonFill);
  View button = Button(std::move(label), [page, id] { removeFeedItem(page, id); }, ButtonRole::destructive);
  buttonStyle(button, "plain");
  button.accessibilityLabel("Remove");
  return button;
}

View feedItemRow(const FeedListPage& page, const Notif& item) {
  AppModel& model = *page.model;
  // The shared offset counts for the swiped row alone; the others are drawn at 0.
  const double offset = page.swipedRow.get() == item.id ? page.swipeOffset.get() : 0;
  // The item is captured by value, because the sections it comes from are local to feedList and
  // gone by the time of a tap. It is marked as read before its target opens.
  View open = Button(feedItemLabel(item), [&model, item] {
    model.feed.setRead(item.id, true);
    model.openTarget(item.target);
  });
  buttonStyle(open, "plain");
  open.background(Theme::backgroundColor())
      .offset(offset, 0)
      .onDrag([page, id = item.id](const DragValue& drag) { followSwipe(page, id, drag); })
      .contextMenu([page, item] {
        // The menu acts on its own copy of the item, so the label and the value written back both
        // come from the same read flag and agree.
        AppModel& owner = *page.model;
        return Views{
            Button(Label(item.read ? "Mark as unread" : "Mark as read", item.read ? "circle.fill" : "checkmark.circle"),
                   [&owner, item] { owner.feed.setRead(item.id, !item.read); }),
            Button(
                Label("Remove", "trash"), [page, id = item.id] { removeFeedItem(page, id); }, ButtonRole::destructive),
        };
      })
      .accessibilityLabel(std::string(item.read ? "" : "Unread. ") + item.text + ". " + item.ago);
  // The button is an overlay, so the row keeps its place in the tree while a drag moves it.
  View row = ZStack(Alignment::trailing(), {std::move(open)});
  // Attached to the stack and not to the moving button inside it, so "Remove" stays at the
  // trailing edge while the content slides away.
  row.overlay(offset < 0 ? feedRemoveButton(page, item.id) : EmptyView(), Alignment::trailing())
      .listRowBackground(Theme::backgroundColor())
      .listRowInsets(EdgeInsets{8, 28, 8, 20});
  return row;
}

View feedList(const FeedListPage& page) {
  // Worked out afresh from the store and the chosen filter each time the list is built, so no
  // filtered copy has to be kept up to date.
  const std::vector<FeedSection> sections = feedSections(page.model->feed.items(), page.filter.get());
  Views rows{feedNoteRow(*page.model).id("note")};
  // Stands below the note row, which stays in place.
  if (sections.empty()) rows.push_back(feedEmptyState(page.filter.get()).id("empty"));
  for (const FeedSection& section : sections) {
    View title = Text(section.title);
    title.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
    Views items;
    // The item's own id identifies its row, so a row can be followed when others are removed or
    // the filter changes. Ids must therefore be unique in the feed.
    for (const Notif& item : section.items) items.push_back(feedItemRow(page, item).id(item.id));
    rows.push_back(Section(std::move(title), std::move(items)).id(section.title));
  }
  View list = List(std::move(rows));
  // The animation is tied to the filter's raw value, so it belongs to a change of chip; removals
  // bring their own spring.
  list.scrollContentBackgroundHidden()
      .background(Theme::backgroundColor())
      .animation(Animation::easeOut(0.25), std::string(rawValue(page.filter.get())));
  return list;
}

}  // namespace

View NotificationsPage() {
  return Component([](ViewContext& context) {
    // The struct is made anew on each build, while the three states live in the context under
    // their names and the values given here are just their starting points.
    const FeedListPage page{.model = WeakAppModel(appModel(context)),
                            .filter = context.state("filter", NotifFilter::all),
                            .swipedRow = context.state("swipedRow", std::optional<std::string>()),
                            .swipeOffset = context.state("swipeOffset", 0.0)};
    AppModel& model = *page.model;
    View list = feedList(page);
    // The header is set into the top inset, so it stays put while the list scrolls. It brings its
    // own title, which is why the navigation bar is hidden.
    list.safeAreaInset(Edge::top, feedHeader(page), 0).navigationTitle("Notifications").navigationBarHidden(true);
    View stack = NavigationStack(std::move(list));
    stack.background(Theme::backgroundColor())
        .onDrag(
            [&model](const DragValue& drag) {
              // Decided on release, from where the drag began as well as how far it went, so that
              // a sideways drag begun elsewhere on the page can be told apart.
              if (drag.phase == DragPhase::ended && isLeadingEdgeSwipe(drag.start, drag.translation))
                model.setFeedOpen(false);
            },
            edgeSwipeRecognition);
    return stack;
  });
}

}  // namespace quorvel
