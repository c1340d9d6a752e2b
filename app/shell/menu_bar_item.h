#pragma once
// The app's side of the menu-bar plug-in: loads the plug-in from the bundle's plug-ins
// folder once and keeps its principal-class instance for the life of the process,
// publishes the status item's menu (a short title, header lines and items) as
// "QuorMenuBarUpdate", and performs the items the plug-in reports back as
// "QuorMenuBarAction". The two sides never call each other: they exchange plain values
// through the default notification centre. Without a plug-in (every machine until it
// ships) loading logs "MenuBarItem: bundle missing" and the app goes on; updates are
// still posted and nobody hears them. Main queue only.
//
//   MenuBarItem::shared().install();                  // the delegate, at launch
//   MenuBarItem::shared().menuBarObserveActions(model);  // the root view's task, then
//   MenuBarItem::shared().menuBarUpdate();            // every 5 s

#include <memory>
#include <string>

#include "app/model/weak_app_model.h"
#include "platform/bundle/plug_in.h"
#include "platform/foundation/json.h"

namespace quorvel {

class AppModel;

inline constexpr const char* menuBarUpdateNotification = "QuorMenuBarUpdate";
inline constexpr const char* menuBarActionNotification = "QuorMenuBarAction";
// The plug-in's file in the bundle's plug-ins folder.
inline constexpr const char* menuBarPlugInFileName = "liborrelink.so";
inline constexpr double menuBarUpdateInterval = 5;

// The userInfo of "QuorMenuBarUpdate" for the model now: {"title", "header", "items"}.
nlohmann::json menuBarMenu(const AppModel& model);

class MenuBarItem : public std::enable_shared_from_this<MenuBarItem> {
public:
  // The process's one instance, made on first use and never released.
  static MenuBarItem& shared();

  // Loads the plug-in unless it is loaded; a failure is logged and changes nothing else.
  void install();
  // Follows `model` (weakly); the first call also installs and, with the plug-in there,
  // observes its actions for the rest of the process.
  void menuBarObserveActions(AppModel& model);
  // Posts the menu; nothing before the first `menuBarObserveActions` or once the model is gone.
  void menuBarUpdate() const;
  // Performs one chosen item.
  void menuBarHandleAction(const std::string& id) const;
  // Asks for a new window when no window shows the app, so an action has one to show in.
  static void ensureAppWindow();

  bool isLoaded() const { return bridge != nullptr; }

private:
  bool started = false;
  WeakAppModel model;
  std::unique_ptr<PlugInObject> bridge;
};

}  // namespace quorvel
