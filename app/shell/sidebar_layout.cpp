/*
 * Puts the tab column and the selected tab's screen together from what the model holds at the time
 * of the call. `shownTabs` decides the rows and their order, `sidebarRow` compares each with the
 * selected tab to style it, and `tabScreen` supplies the other column. A click changes nothing
 * here directly: it goes to the model, and the new selection shows once the layout is built again.
 */
#include "app/shell/sidebar_layout.h"

#include "app/shell/mac_get_app_button.h"
#include "app/shell/screen_registry.h"
#include "app/shell/tab_screens.h"
#include "platform/ui/view/views.h"
#include "stores/notification_feed_store.h"
#include "ui/kit/mac_page_height.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// The selection is read once, while the row is built, and decides ink, background, badge colour
// and the accessibility state together.
View sidebarRow(AppModel& model, AppTab tab) {
  const bool selected = model.tab.get() == tab;
  const DynamicColor ink = selected ? DynamicColor(Color::white()) : Theme::foregroundColor();
  Views content{
      views::Image(std::string(tabSymbol(tab))).frame({.width = 24}),
      Text(std::string(title(tab))),
      Spacer(4),
  };
  const int unread = model.feed.unreadCount();
  // A count of zero gives no badge at all, so the row then ends with its spacer.
  if (tab == AppTab::notifications && unread > 0)
    content.push_back(
        Text(std::to_string(unread))
            .foregroundStyle(selected ? DynamicColor(Color::white().opacity(0.85)) : Theme::mutedColor()));
  View label = HStack(10, VerticalAlignment::center, std::move(content));
  // The modifiers change `label` in place, so the chain's result is not kept. The background
  // follows the frame and so fills the whole 36 pt row, not just the text.
  label.font(Font::system(TextStyle::body))
      .foregroundStyle(ink)
      .padding(Edges::horizontal, 12)
      .frame({.height = 36, .maxWidth = infinity})
      .background(selected ? DynamicColor(Theme::shared().sidebarTintColor()) : DynamicColor(Color::clear()),
                  Shape::roundedRectangle(10));
  // The action keeps a reference to the model, which must outlive the row, and its own copy of the
  // tab.
  View row = Button(std::move(label), [&model, tab] { model.selectTab(tab); });
  buttonStyle(row, "custom");
  row.accessibilityLabel(std::string(title(tab))).accessibilitySelected(selected);
  return row;
}

}  // namespace

View sidebarLayout(AppModel& model, double pageHeight) {
  Views rows;
  for (AppTab tab : shownTabs(model)) rows.push_back(sidebarRow(model, tab));
  View list = ScrollView(Axis::vertical,
                         {VStack(2, HorizontalAlignment::leading, std::move(rows)).padding(EdgeInsets{56, 10, 0, 10})});
  Views columnParts{list.scrollIndicators(true)};
  // Added beside the scroll view and not inside it, so the button stays below the list while the
  // rows scroll.
  if (!model.getAppButtonDismissed()) columnParts.push_back(MacGetAppButton(13).padding(EdgeInsets{0, 10, 10, 10}));
  View column = VStack(0, HorizontalAlignment::leading, std::move(columnParts));
  column.frame({.width = 230, .maxHeight = infinity}).background(Theme::surfaceColor());
  View screen = tabScreen(model.tab.get(), model);
  // Set on the screen itself, so it applies there in place of the sidebar tint given to the whole
  // layout below.
  screen.tint(Theme::shared().accentColor()).frame({.maxWidth = infinity, .maxHeight = infinity});
  // Used as the tint and, through its description, as the layout's id: another colour gives
  // another id, and the tree then counts as a new one instead of an update of the old.
  const DynamicColor tint = Theme::shared().sidebarTintColor();
  View layout = HStack(0, VerticalAlignment::center, {std::move(column), std::move(screen)});
  // The column is as tall as the space allows, so the row is too: rows that do not fit scroll
  // rather than standing above and below the window.
  layout.frame({.maxWidth = infinity, .maxHeight = infinity})
      .background(Theme::backgroundColor())
      .environment<MacPageHeightKey>(pageHeight)
      .tint(tint)
      .id(tint.description());
  return layout;
}

}  // namespace quorvel
