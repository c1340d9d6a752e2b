#pragma once
// The desktop's status bar as the menu-bar plug-in fills it: a status item with a
// button (a template image drawn from a path, a title beside it) and a menu of items
// with titles, actions, key equivalents, represented objects and symbol images. The
// app's page draws it at the trailing end of its menu strip, and where a desktop
// session bus answers it is published to the desktop's own tray as well.
//
//   std::shared_ptr<StatusItem> item = StatusBar::system().statusItem();
//   item->button.title = " 25m";
//   item->setMenu(std::move(menu));

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::appkit {

struct PathPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// One element of a drawn path, in the image's points (y grows downwards).
struct PathElement {
  enum class Kind { move, line, curve };
  Kind kind = Kind::move;
  PathPoint end;
  PathPoint control1;
  PathPoint control2;
  friend bool operator==(const PathElement&, const PathElement&) = default;
};

// An image drawn by stroking one path; a template image takes the bar's own colour.
struct StrokedImage {
  double width = 0;
  double height = 0;
  std::vector<PathElement> path;
  double lineWidth = 1;
  bool roundCapsAndJoins = false;
  bool isTemplate = false;
  std::string accessibilityDescription;
  friend bool operator==(const StrokedImage&, const StrokedImage&) = default;
};

struct MenuItem {
  bool isSeparator = false;
  std::string title;
  // The title in the bold system font of size 13.
  bool boldTitle = false;
  bool isEnabled = true;
  // Command plus this key chooses the item; empty for none.
  std::string keyEquivalent;
  std::optional<std::string> representedObject;
  // A system symbol shown before the title; none when the name is not one the desktop knows.
  std::optional<std::string> symbolName;
  std::function<void(const MenuItem&)> action;

  static MenuItem separator() { return MenuItem{.isSeparator = true}; }
};

struct Menu {
  std::vector<MenuItem> items;
};

enum class ImagePosition { none, leading };

struct StatusBarButton {
  std::string title;
  std::optional<StrokedImage> image;
  ImagePosition imagePosition = ImagePosition::none;
};

class StatusItem {
public:
  StatusBarButton button;
  const std::shared_ptr<const Menu>& menu() const { return currentMenu; }
  void setMenu(Menu menu);
  // Tells the page and the tray that the button changed.
  void buttonChanged() const;
  // Runs the action of the menu's item at `index`, as a click on it does; false when there is none.
  bool choose(std::size_t index) const;

private:
  std::shared_ptr<const Menu> currentMenu = std::make_shared<Menu>();
};

class StatusBar {
public:
  static StatusBar& system();

  // A new item of variable length, kept until the process ends.
  std::shared_ptr<StatusItem> statusItem();
  void removeStatusItem(const std::shared_ptr<StatusItem>& item);
  const std::vector<std::shared_ptr<StatusItem>>& items() const { return itemList; }

  // Called after every change of an item, by the page and the tray publisher.
  void addChangeObserver(std::function<void()> observer);
  void changed() const;

private:
  std::vector<std::shared_ptr<StatusItem>> itemList;
  std::vector<std::function<void()>> changeObservers;
};

}  // namespace quorvel::appkit
