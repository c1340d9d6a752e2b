/*
 * Draws a friend chooser as a panel at the leading edge over a dimmed backdrop. Each draw of
 * `body()` filters the picker's ids through `visibleAccounts` with the current query and builds
 * one row per account that is left. The rows and the two bulk controls write a whole new id vector
 * through the caller's selection binding, and the check marks and the counter are read back from
 * that same binding. The query and the search focus are the panel's own state, so the caller never
 * sees them.
 */
#include "screens/16-friends/mac_friend_picker.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/friend_directory.h"
#include "platform/text/comparison.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

using SelectionBinding = Binding<std::vector<std::string>>;

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The row knows whether its id was chosen when it was drawn.
void toggle(const SelectionBinding& selection, const std::string& id, bool wasSelected) {
  // The binding is read and written as a whole vector, so the change is made on a copy and set
  // once. With "a", "b" chosen, tapping "c" gives "a", "b", "c", and tapping "a" after that gives
  // "b", "c": the order is that of choosing, not that of the friends list.
  std::vector<std::string> chosen = selection.get();
  if (wasSelected) {
    // Erases every entry equal to the id, so one tap is enough even if the caller's vector held it
    // twice.
    std::erase(chosen, id);
  } else {
    chosen.push_back(id);
  }
  selection.set(std::move(chosen));
}

View friendRow(const Account& account, const SelectionBinding& selection) {
  // Taken once per draw and used for the symbol, its colour, the accessibility state and the tap,
  // so what a tap does always matches the mark the person saw.
  const bool selected = contains(selection.get(), account.id);
  View mark = views::Image(selected ? "checkmark.circle.fill" : "circle").font(Font::system(20));
  mark.foregroundStyle(selected ? Theme::shared().accentColor() : Theme::mutedColor());
  View label = HStack(12, VerticalAlignment::center, {
      AvatarView(account, 36, AvatarRing::none),
      Text(account.name).font(Font::system(TextStyle::subheadline).weight(FontWeight::medium)).lineLimit(1),
      Spacer(0),
      std::move(mark),
  });
  label.padding(EdgeInsets{8, 22, 8, 22}).frame({.maxWidth = infinity}).background(Color::clear());
  // The id is copied into the action because `account` refers to an element of a vector local to
  // the draw, which is gone by the time of a tap.
  View row = Button(std::move(label), [selection, id = account.id, selected] { toggle(selection, id, selected); });
  buttonStyle(row, "custom");
  // Identity follows the account and not the row's position, which shifts as the search hides
  // other rows.
  row.accessibilitySelected(selected).id(account.id);
  return row;
}

View header(const std::function<void()>& onClose) {
  View title = Text("Compare with").font(Font::system(TextStyle::title3).weight(FontWeight::semibold));
  title.tracking(-0.2);
  View row = HStack(12, VerticalAlignment::center,
                    {std::move(title), Spacer(0), GlassIconButton("xmark", "Close", 44, HoverTitle::hidden, onClose)});
  row.padding(EdgeInsets{14, 22, 8, 14});
  return row;
}

View searchField(const State<std::string>& query, const State<bool>& searching) {
  View field = TextField("Search friends", query.binding(), TextFieldOptions{.autocorrection = false});
  field.accessibilityLabel("Search friends").focused(searching.binding());
  Views items{views::Image("magnifyingglass").foregroundStyle(Theme::mutedColor()), std::move(field)};
  // Tests the text as typed, not the trimmed one: a query of two spaces filters nothing, yet still
  // gets the button that empties it.
  if (!query.get().empty()) {
    View clear =
        Button(views::Image("xmark.circle.fill").foregroundStyle(Theme::mutedColor()), [query] { query.set(""); });
    buttonStyle(clear, "custom");
    clear.accessibilityLabel("Clear search");
    items.push_back(std::move(clear));
  }
  View row = HStack(8, VerticalAlignment::center, std::move(items));
  row.padding(Edges::horizontal, 14)
      .frame({.height = 40})
      .background(Theme::shared().accentColor().opacity(0.12), Shape::capsule())
      .padding(EdgeInsets{0, 18, 10, 18});
  return row;
}

View controls(const MacFriendPicker& picker) {
  auto control = [](std::string title, std::function<void()> action) {
    View button = Button(std::move(title), std::move(action));
    buttonStyle(button, "custom");
    button.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .foregroundStyle(Theme::shared().accentColor());
    return button;
  };
  // The binding and the ids are copied into locals so that the actions below can hold them by
  // value after the picker reference has gone.
  const SelectionBinding selection = picker.selection;
  const std::vector<std::string> all = picker.friends;
  // Both numbers are vector sizes and take no notice of the search: with two of five friends
  // chosen and one row showing, it still reads "2 of 5".
  View counter = Text(std::to_string(selection.get().size()) + " of " + std::to_string(all.size()));
  counter.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  // Both actions replace the whole selection, whatever the search shows. "Select all" also chooses
  // friends hidden by the query and puts the ids in the order of the friends list, and "Clear"
  // drops hidden choices too.
  View row = HStack(14, VerticalAlignment::center, {
      control("Select all", [selection, all] { selection.set(all); }),
      control("Clear", [selection] { selection.set({}); }),
      Spacer(0),
      std::move(counter),
  });
  row.padding(EdgeInsets{0, 22, 6, 22});
  return row;
}

}  // namespace

std::vector<Account> MacFriendPicker::visibleAccounts(FriendDirectory& directory,
                                                      const std::vector<std::string>& friends,
                                                      const std::string& query) {
  // Spaces around the query do not count: " an " searches for "an", and a query of spaces alone
  // becomes empty and lets every friend through.
  const std::string needle = text::trimmed(query, text::TrimSet::whitespace);
  std::vector<Account> accounts;
  for (const std::string& id : friends) {
    // Names come from the directory at each call, since the picker itself holds ids only. The
    // account is a local copy, so it can be moved into the result.
    Account account = directory.account(id);
    if (needle.empty() || text::localizedCaseInsensitiveContains(account.name, needle))
      accounts.push_back(std::move(account));
  }
  return accounts;
}

View MacFriendPicker::body() const {
  // The picker is captured by value because `body()` may be called on a temporary, while the
  // component draws again later.
  return Component([picker = *this](ViewContext& context) {
    const State<std::string> query = context.state("query", std::string());
    const State<bool> searching = context.state("searching", false);
    const std::vector<Account> visible =
        visibleAccounts(appModel(context).friendDirectory(), picker.friends, query.get());

    Views rows;
    for (const Account& account : visible) rows.push_back(friendRow(account, picker.selection));
    if (visible.empty()) {
      rows.push_back(Text("No friend called \u201C" + query.get() + "\u201D")
                         .font(Font::system(TextStyle::footnote))
                         .foregroundStyle(Theme::mutedColor())
                         .padding(Edges::top, 30)
                         .frame({.maxWidth = infinity}));
    }
    View list = ScrollView(Axis::vertical,
                           {VStack(0, HorizontalAlignment::leading, std::move(rows)).padding(Edges::bottom, 16)});
    list.scrollIndicators(false);

    // An invisible button that carries the Escape shortcut. It is hidden from accessibility
    // because the header already has a "Close" button with the same action.
    View escape = Button("Close", picker.onClose);
    escape.keyboardShortcut("escape", picker.onClose).opacity(0).accessibilityHidden();
    View panel = VStack(0, HorizontalAlignment::leading,
                        {header(picker.onClose), searchField(query, searching), controls(picker), std::move(list)});
    // The order of the modifiers matters. The 340 wide frame comes before the outer padding of 8,
    // so the panel takes 340 + 8 + 8 = 356 in all and floats clear of the edges. The Escape button
    // goes in as a background and so takes no room in the stack. When the panel appears the search
    // field gets the focus.
    panel.frame({.width = 340, .maxHeight = infinity, .alignment = Alignment::top()})
        .background(Theme::surfaceColor())
        .clipShape(Shape::roundedRectangle(26))
        .overlay(RoundedRectangle(26).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}))
        .shadow(Color::black().opacity(0.35), 24, 6, 0)
        .padding(8)
        .background(std::move(escape))
        .onAppear([searching] { searching.set(true); });

    // Comes first in the stack and therefore lies under the panel, so it gets the taps that land
    // outside it.
    View backdrop = Rectangle().fill(Color::black().opacity(0.28));
    backdrop.onTapGesture(picker.onClose).accessibilityHidden();
    return ZStack(Alignment::leading(), {std::move(backdrop), std::move(panel)});
  });
}

}  // namespace quorvel
