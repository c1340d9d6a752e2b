#include "app/shell/app_command_menus.h"

#include <cctype>
#include <utility>
#include <vector>

#include "platform/appkit/desktop_chrome.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// The platform's menu named after the group: the app's own menu carries the app's name.
std::string menuTitle(const std::string& group) { return group == "App" ? "Quorvel" : group; }

View menuItem(const AppCommand& command) {
  Views label{Text(command.title)};
  if (command.key && command.pageGetsKey) {
    label.push_back(Spacer(24));
    label.push_back(Text(chordText(*command.key)).foregroundStyle(Theme::mutedColor()));
  }
  View item = Button(HStack(std::move(label)), command.perform);
  item.disabled(!command.enabled);
  return item;
}

}  // namespace

std::string shortcutName(const KeyChord& chord) {
  std::string name = chord.command ? "cmd+" : "";
  if (chord.shift) name += "shift+";
  return name + chord.key;
}

std::string chordText(const KeyChord& chord) {
  std::string text = chord.command ? "Ctrl+" : "";
  if (chord.shift) text += "Shift+";
  for (char character : chord.key) text += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return text;
}

View AppCommandMenuBar(AppModel& model) {
  // The desktop's order: the app's own menu first, the custom "Go" menu after "View".
  std::vector<std::pair<std::string, Views>> menus{{"App", {}}, {"File", {}}, {"View", {}}, {"Go", {}}};
  for (const AppCommand& command : AppCommands(model.shared_from_this()).commands()) {
    auto menu = menus.begin();
    while (menu != menus.end() && menu->first != command.menu) ++menu;
    if (menu == menus.end()) menu = menus.insert(menus.end(), {command.menu, {}});
    if (command.dividerBefore) menu->second.push_back(Divider());
    menu->second.push_back(menuItem(command));
  }
  Views bar;
  for (auto& [group, items] : menus) {
    View title = Text(menuTitle(group));
    title.font(Font::system(TextStyle::subheadline)).foregroundStyle(Theme::foregroundColor());
    bar.push_back(Menu(std::move(title), std::move(items)));
  }
  bar.push_back(Spacer());
  bar.push_back(DesktopStatusItems());
  View menuBar = HStack(4, VerticalAlignment::center, std::move(bar));
  menuBar.padding(Edges::horizontal, 8)
      .frame({.height = menuBarHeight, .maxWidth = infinity, .alignment = Alignment::leading()})
      .background(Theme::surfaceColor())
      .overlay(Divider(), Alignment::bottom())
      .accessibilityLabel("Menu bar")
      // Named, so that the page keeps it as it is while the screens change below it.
      .id("menu-bar")
      // Its open menus hang over the page below it.
      .zIndex(100);
  return menuBar;
}

View withAppCommandKeys(View content, AppModel& model) {
  // The views hold the model weakly: the page may outlive it at exit.
  const std::weak_ptr<AppModel> weakModel = model.weak_from_this();
  for (const AppCommand& command : AppCommands(model.shared_from_this()).commands()) {
    if (!command.key || !command.pageGetsKey) continue;
    View layer = ZStack({std::move(content)});
    layer.keyboardShortcut(shortcutName(*command.key), [weakModel, chord = *command.key] {
      if (const std::shared_ptr<AppModel> live = weakModel.lock()) AppCommands(live).handleKey(chord);
    });
    content = std::move(layer);
  }
  return content;
}

}  // namespace quorvel
