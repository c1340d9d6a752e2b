/*
 * Keeps the status items and tells the registered observers when one is added, removed or altered.
 * Menus are replaced whole and never edited in place, so a holder of an older menu keeps reading
 * consistent entries.
 */
#include "platform/appkit/status_bar.h"

#include <algorithm>

namespace quorvel::appkit {

void StatusItem::setMenu(Menu menu) {
  currentMenu = std::make_shared<const Menu>(std::move(menu));
  StatusBar::system().changed();
}

void StatusItem::buttonChanged() const { StatusBar::system().changed(); }

bool StatusItem::choose(std::size_t index) const {
  // The menu may be replaced by its own action: keep the one that was chosen from.
  const std::shared_ptr<const Menu> chosenFrom = currentMenu;
  // With three entries, index 3 is refused here; separators, disabled entries and entries without
  // an action are refused below.
  if (index >= chosenFrom->items.size()) return false;
  const MenuItem& item = chosenFrom->items[index];
  if (item.isSeparator || !item.isEnabled || !item.action) return false;
  item.action(item);
  return true;
}

StatusBar& StatusBar::system() {
  static StatusBar* bar = new StatusBar;
  return *bar;
}

std::shared_ptr<StatusItem> StatusBar::statusItem() {
  itemList.push_back(std::make_shared<StatusItem>());
  changed();
  return itemList.back();
}

void StatusBar::removeStatusItem(const std::shared_ptr<StatusItem>& item) {
  std::erase(itemList, item);
  changed();
}

void StatusBar::addChangeObserver(std::function<void()> observer) { changeObservers.push_back(std::move(observer)); }

void StatusBar::changed() const {
  // A copy, so an observer may register another during the call.
  const auto current = changeObservers;
  for (const auto& observer : current) observer();
}

}  // namespace quorvel::appkit
