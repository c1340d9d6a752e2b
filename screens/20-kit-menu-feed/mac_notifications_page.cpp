/*
 * Draws the notification feed held by the app model and sends taps, hovers and menu choices back
 * to it. The page component gathers a model handle and two pieces of view state, the chosen filter
 * and the hovered row's id, into a FeedPage, and pageBody passes that down to the filter column,
 * the sections and the rows. Rows keep no state of their own: their actions write to the model or
 * to the view state, and the next build reads the result. Those actions capture copies of handles,
 * ids and items, so they do not depend on the FeedPage or the item list of the build that made
 * them.
 */
#include "screens/20-kit-menu-feed/mac_notifications_page.h"

#include <algorithm>
#include <cstdint>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/ui/view/animation.h"
#include "platform/ui/view/views.h"
#include "stores/notification_feed_store.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/empty_state_view.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/mac_page_header.h"
#include "ui/kit/mac_page_height.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr Color removeFill = Color::hex(0xFF3B30);
// Comes to 0.072, the opacity of the accent colour behind a hovered row.
constexpr double hoverTint = 0.12 * 0.6;
constexpr double sideInset = 20;
constexpr double filterColumnWidth = 220;
constexpr double columnGap = 28;
constexpr double feedColumnMinimum = 420;

// Beside the filter column the feed keeps at least one card column of its grid; on a
// narrower page (a phone) the filters stand above a feed as wide as the page.
enum class Arrangement : std::uint8_t { side, stacked };

// Side by side needs 220 + 28 + 420 = 668, and exactly 668 is enough. The width is the one inside
// the page's side insets, so the page itself must be 708 wide.
Arrangement arrangementFor(double bodyWidth) {
  return bodyWidth >= filterColumnWidth + columnGap + feedColumnMinimum ? Arrangement::side : Arrangement::stacked;
}

struct FeedPage {
  WeakAppModel model;
  State<NotifFilter> filter;
  // Holds the id of a single row, or nothing, so two rows cannot show their actions at once.
  State<std::optional<std::string>> hovered;
};

std::string readTitle(const Notif& item) { return item.read ? "Mark as unread" : "Mark as read"; }

// Sends the opposite of the flag in the item it is given, which is a copy from when the row was
// built, and does not ask the feed for the current value.
void toggleRead(AppModel& model, const Notif& item) { model.feed.setRead(item.id, !item.read); }

// The closure keeps its own copy of the id, so the string stays valid while the feed drops the
// item. Running the removal inside withAnimation is what makes the row's disappearance move with
// the spring.
void removeItem(AppModel& model, const std::string& id) {
  withAnimation(Animation::spring(), [&model, id] { model.feed.remove(id); });
}

// Entering a row takes the hover; leaving clears it only when that row still holds it,
// so the order of one row's leave and the next row's enter does not matter.
void hover(const State<std::optional<std::string>>& hovered, const std::string& id, bool inside) {
  // The closure captures by reference, so it relies on withAnimation running it before returning.
  withAnimation(Animation::easeOut(0.15), [&] {
    if (inside) hovered.set(id);
    else if (hovered.get() == id) hovered.set(std::nullopt);
  });
}

View filterRow(const FeedPage& page, NotifFilter filter, int unread) {
  const bool selected = page.filter.get() == filter;
  const DynamicColor accent = Theme::shared().accentColor();
  View icon = views::Image(std::string(symbol(filter))).font(Font::system(15, FontWeight::medium));
  // A fixed icon width keeps the filter names aligned, however wide each symbol is.
  icon.frame({.width = 22});
  View name = Text(std::string(title(filter)));
  name.font(Font::system(TextStyle::subheadline).weight(selected ? FontWeight::semibold : FontWeight::regular));
  Views parts{std::move(icon), std::move(name), Spacer(0)};
  // A count of zero shows no badge at all rather than a "0".
  if (unread >= 1) {
    View count = Text(std::to_string(unread));
    count.font(Font::system(11, FontWeight::bold))
        .foregroundStyle(Theme::accentForegroundColor())
        .padding(EdgeInsets{2, 7, 2, 7})
        .background(Capsule().fill(accent));
    parts.push_back(std::move(count));
  }
  View label = HStack(10, VerticalAlignment::center, std::move(parts));
  label.foregroundStyle(selected ? Fill(accent) : Fill(Theme::foregroundColor()))
      .padding(Edges::horizontal, 12)
      .frame({.height = 38})
      .background(selected ? Fill(accent.opacity(0.14)) : Fill(Color::clear()), Shape::roundedRectangle(12));
  // Captures the state handle and the filter value, not the page, which is only a reference here.
  View button = Button(std::move(label), [state = page.filter, filter] { state.set(filter); });
  buttonStyle(button, "plain");
  button.accessibilitySelected(selected);
  return button;
}

View filterColumn(const FeedPage& page, const std::vector<Notif>& items, Arrangement arrangement) {
  Views rows;
  // The raw value is each row's identity, so a row stays the same view when its count or selection
  // changes.
  for (NotifFilter filter : allNotifFilters())
    rows.push_back(filterRow(page, filter, unreadCount(items, filter)).id(std::string(rawValue(filter))));
  View note = Text("Class reminders arrive as regular notifications. This feed is for everything else.");
  note.font(Font::system(TextStyle::footnote))
      .foregroundStyle(Theme::mutedColor())
      .padding(Edges::horizontal, 12)
      .padding(Edges::top, 14);
  rows.push_back(std::move(note));
  View column = VStack(4, HorizontalAlignment::leading, std::move(rows));
  // Beside the feed the column has a fixed width and leaves the rest to the cards; above the feed
  // it takes the full width.
  if (arrangement == Arrangement::side) column.frame({.width = filterColumnWidth});
  else column.frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return column;
}

View rowActions(const FeedPage& page, const Notif& item) {
  // The symbol shows what a press leads to: a checkmark on an unread item, an empty circle on a
  // read one. The buttons have no text, so the help and accessibility labels carry their names.
  View readLabel = views::Image(item.read ? "circle" : "checkmark").font(Font::system(13, FontWeight::semibold));
  readLabel.frame({.width = 32, .height = 32}).background(Circle().fill(Theme::shared().accentColor().opacity(0.12)));
  View read = Button(std::move(readLabel), [model = page.model, item] { toggleRead(*model, item); });
  buttonStyle(read, "plain");
  read.help(readTitle(item)).accessibilityLabel(readTitle(item));
  View removeLabel = views::Image("trash").font(Font::system(13, FontWeight::semibold)).foregroundStyle(Color::white());
  removeLabel.frame({.width = 32, .height = 32}).background(Circle().fill(removeFill));
  View removal = Button(std::move(removeLabel), [model = page.model, id = item.id] { removeItem(*model, id); });
  buttonStyle(removal, "plain");
  removal.help("Remove").accessibilityLabel("Remove");
  View actions = HStack(6, VerticalAlignment::center, {std::move(read), std::move(removal)});
  // The transition plays because hover() changes the hovered id inside withAnimation, which
  // inserts or removes these buttons.
  actions.transition(Transition::opacity().combined(Transition::scale(0.9)));
  return actions;
}

View feedRow(const FeedPage& page, const Notif& item) {
  const bool isHovered = page.hovered.get() == item.id;
  const NotifBadgeStyle badge = notifBadgeStyle(item.type);
  View symbol = views::Image(badge.symbol).font(Font::system(16)).foregroundStyle(badge.tint);
  symbol.frame({.width = 38, .height = 38}).background(Circle().fill(badge.fill));
  View text = Text(item.text);
  // The vertical fixed size lets a long text wrap to its full height instead of being cut off.
  text.font(Font::system(15, item.read ? FontWeight::regular : FontWeight::semibold))
      .multilineTextAlignment(HorizontalAlignment::leading)
      .fixedSize(Axis::vertical);
  View ago = Text(item.ago);
  ago.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  Views parts{std::move(symbol), VStack(3, HorizontalAlignment::leading, {std::move(text), std::move(ago)}), Spacer(8)};
  // The trailing slot holds one thing at a time: the actions while hovered, otherwise the dot if
  // unread, otherwise nothing. A hovered unread row loses its dot but keeps its semibold text.
  if (isHovered) {
    parts.push_back(rowActions(page, item));
  } else if (!item.read) {
    View dot = Circle().fill(Theme::shared().accentColor());
    dot.frame({.width = 9, .height = 9});
    parts.push_back(std::move(dot));
  }
  View row = HStack(14, VerticalAlignment::center, std::move(parts));
  // The row is announced as a single element, so the label has to say what the dot and the font
  // weight show: an unread item reads "Unread. Item a. 2h ago", a read one "Item a. 2h ago".
  row.padding(EdgeInsets{12, 16, 12, 16})
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .background(isHovered ? Fill(Theme::shared().accentColor().opacity(hoverTint)) : Fill(Color::clear()))
      .onTapGesture([model = page.model, item] {
        // Sets the flag to true instead of toggling it, so tapping a row that is already read
        // leaves it read.
        model->feed.setRead(item.id, true);
        model->openTarget(item.target);
      })
      .onHover([hovered = page.hovered, id = item.id](bool inside) { hover(hovered, id, inside); })
      .contextMenu([model = page.model, item] {
        // Runs when the menu is opened, with the item copied at the row's last build; a row
        // rebuilt after a change therefore offers the matching title.
        return Views{
            Button(Label(readTitle(item), "checkmark.circle"), [model, item] { toggleRead(*model, item); }),
            Button(
                Label("Remove", "trash"), [model, id = item.id] { removeItem(*model, id); }, ButtonRole::destructive),
        };
      })
      .accessibilityCombine()
      .accessibilityLabel(std::string(item.read ? "" : "Unread. ") + item.text + ". " + item.ago);
  return row;
}

View sectionCell(const FeedPage& page, const FeedSection& section) {
  View heading = Text(section.title);
  heading.uppercased()
      .font(Font::system(11, FontWeight::semibold))
      .tracking(0.8)
      .foregroundStyle(Theme::mutedColor())
      .padding(Edges::leading, 6);
  Views rows;
  for (std::size_t index = 0; index < section.items.size(); ++index) {
    // Dividers go between rows only: three items get two, a single item gets none.
    if (index > 0) rows.push_back(RowDivider(70));
    // Identity comes from the item's id, not its index, so when a row is removed the ones below it
    // keep theirs.
    rows.push_back(feedRow(page, section.items[index]).id(section.items[index].id));
  }
  return VStack(8, HorizontalAlignment::leading, {
      std::move(heading),
      cardSurface(VStack(0, HorizontalAlignment::center, std::move(rows)), Theme::surfaceColor(), 20),
  });
}

View feedContent(const FeedPage& page, const std::vector<FeedSection>& sections, Arrangement arrangement) {
  // Empty means empty under the chosen filter; the feed may still hold items of other kinds, which
  // is why the message depends on the filter.
  if (sections.empty())
    return EmptyStateView{.symbol = "bell.badge",
                          .title = "You're all caught up",
                          .message = std::string(emptyMessage(page.filter.get()))}
        .body();
  Views cells;
  for (const FeedSection& section : sections) cells.push_back(sectionCell(page, section).id(section.title));
  // Under the filters the page can be narrower than a card column's minimum: one column fills it.
  const GridColumn column =
      arrangement == Arrangement::side
          ? GridColumn{.kind = GridColumn::Kind::adaptive, .minimum = feedColumnMinimum, .maximum = 720}
          : GridColumn{.kind = GridColumn::Kind::flexible, .minimum = 10, .maximum = 720};
  // An adaptive column repeats as often as its minimum fits, so the two section cards sit side by
  // side once the feed has 840 plus the gap between them. The flexible column of the stacked
  // layout stays a single one.
  View grid = LazyVGrid({column}, std::move(cells), 20, VerticalAlignment::top);
  grid.padding(Edges::bottom, 28);
  return grid;
}

View scrolling(View content) {
  View scroll = ScrollView(Axis::vertical, {std::move(content)});
  scroll.scrollIndicators(false).frame({.maxWidth = infinity});
  return scroll;
}

View pageBody(const FeedPage& page, double width) {
  // The filter column gets the whole feed and only the sections are filtered, so choosing a filter
  // leaves the unread badges unchanged.
  const std::vector<Notif>& items = page.model->feed.items();
  const std::vector<FeedSection> sections = feedSections(items, page.filter.get());
  const Arrangement arrangement = arrangementFor(width);
  // Here only the feed scrolls and the filters stay in place.
  if (arrangement == Arrangement::side)
    return HStack(columnGap, VerticalAlignment::top,
                  {filterColumn(page, items, arrangement), scrolling(feedContent(page, sections, arrangement))});
  // The filters scroll away with the feed. Below them the empty state keeps to its own height
  // rather than the page's, which would push it out of sight.
  View feed = feedContent(page, sections, arrangement);
  feed.environment<MacPageHeightKey>(0);
  return scrolling(
      VStack(columnGap, HorizontalAlignment::leading, {filterColumn(page, items, arrangement), std::move(feed)}));
}

}  // namespace

// An item counts under every filter that admits its type, so an unread friends item adds one to
// "All" and one to "Friends". Read items never count, and an empty list gives 0.
int unreadCount(const std::vector<Notif>& items, NotifFilter filter) {
  return static_cast<int>(std::count_if(
      items.begin(), items.end(), [filter](const Notif& item) { return !item.read && admits(filter, item.type); }));
}

View MacNotificationsPage() {
  return Component([](ViewContext& context) {
    const FeedPage page{.model = WeakAppModel(appModel(context)),
                        .filter = context.state("filter", NotifFilter::all),
                        .hovered = context.state("hovered", std::optional<std::string>())};
    // The closures below capture this reference, so the model has to outlive the page.
    AppModel& model = *page.model;

    // Depends on the unread total of the whole feed, not of the chosen filter, and the button
    // likewise marks everything: it can show above an empty "Offers" list.
    View trailing = model.feed.unreadCount() >= 1
                        ? GlassIconButton("checkmark.circle", "Mark all read", 44, HoverTitle::slidesOut,
                                          [&model] { model.feed.markAllRead(); })
                        : EmptyView();
    const Size window = context.environment().windowSize;
    // The size passed along takes off both side insets, matching the padding added below: a window
    // 1280 wide gives 1240, which is the side-by-side layout.
    View body = GeometryReader([page](Size size) { return pageBody(page, size.width); },
                               Size{window.width - 2 * sideInset, window.height});
    // The ease-out is tied to the filter's raw value, so it covers a change of filter; hovering
    // and removing bring their own animations.
    body.padding(Edges::horizontal, sideInset)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
        .background(Theme::backgroundColor())
        .safeAreaInset(Edge::top, MacPageHeader("Notifications", std::move(trailing)), 0)
        .task([&model] { return model.refreshNotifications(); })
        .animation(Animation::easeOut(0.2), std::string(rawValue(page.filter.get())))
        .navigationBarHidden(true);
    return NavigationStack(std::move(body));
  });
}

}  // namespace quorvel
