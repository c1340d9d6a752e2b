#pragma once
// The desktop application as the menu-bar plug-in reaches it: its windows in their
// order, bringing it to the front, quitting, the windows' update events, a change
// signal the page follows, and a message box that the desktop shows for the plug-in
// (the software updater's answers). The app installs what activating and quitting do,
// and how the process's standard defaults are read.
//
//   Application::shared().addWindowDidUpdateObserver([](Window& window) { styleEarly(window); });
//   Application::shared().terminate();

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/window.h"

namespace quorvel::appkit {

// A message box with an optional link the student can follow.
struct Alert {
  std::string title;
  std::string message;
  std::string linkTitle;
  std::string linkURL;
  friend bool operator==(const Alert&, const Alert&) = default;
};

class Application {
public:
  static Application& shared();

  const std::vector<std::shared_ptr<Window>>& windows() const { return windowList; }
  void addWindow(std::shared_ptr<Window> window);
  void removeWindow(const std::shared_ptr<Window>& window);

  // Brings the app to the front.
  void activate(bool ignoringOtherApps) const;
  // Quits the app.
  void terminate() const;

  // Every window's updates, delivered on the main thread.
  void addWindowDidUpdateObserver(std::function<void(Window&)> observer);
  // Tells the update observers that `window` changed (the app calls it when the page reports).
  void windowDidUpdate(Window& window) const;

  void presentAlert(Alert alert);
  void dismissAlert();
  const std::optional<Alert>& presentedAlert() const { return alert; }

  // Tells the page to draw again: the plug-in changed a window, the status bar or an alert.
  void setNeedsDisplay() const;

  // A flag of the process's standard defaults; none when absent or not a flag.
  std::optional<bool> standardDefaultsBoolean(const std::string& key) const;

  // Installed by the app.
  std::function<void()> onActivate;
  std::function<void()> onTerminate;
  std::function<void()> onDisplayChange;
  std::function<std::optional<bool>(const std::string&)> readStandardDefaultsBoolean;

private:
  std::vector<std::shared_ptr<Window>> windowList;
  std::vector<std::function<void(Window&)>> updateObservers;
  std::optional<Alert> alert;
};

}  // namespace quorvel::appkit
