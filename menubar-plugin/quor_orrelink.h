#pragma once
// The menu-bar plug-in's principal class, loaded into the app's process once: a status
// item with the logo and the app's short text, whose menu the app fills every few
// seconds ("QuorMenuBarUpdate") and whose choices go back as "QuorMenuBarAction"; the
// chrome of the app's window (a transparent title bar and an empty toolbar the app
// shows or hides, "QuorWindowToolbar"); full screen, told to the app as
// "QuorWindowFullScreen"; and the software updater. It calls nothing of the app: plain
// values through the default notification centre and two standard-defaults keys.
// Everything runs on the main thread; nothing is logged.
//
//   std::shared_ptr<QuorOrrelink> plugIn = QuorOrrelink::create();  // starts itself

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/status_bar.h"
#include "platform/appkit/window.h"
#include "platform/foundation/json.h"
#include "platform/notifycenter/notification_center.h"

namespace quorvel {

class QuorUpdater;

inline constexpr const char* appWindowKind = "UINSWindow";
inline constexpr double appWindowMinimumWidth = 300;
inline constexpr const char* appToolbarIdentifier = "QuorvelToolbar";
inline constexpr double restyleInterval = 0.5;
inline constexpr double fullScreenSyncInterval = 0.25;
inline constexpr double earlyStyleOpaqueDelay = 0.25;

class QuorOrrelink : public std::enable_shared_from_this<QuorOrrelink> {
public:
  // Makes the instance and starts it; `updater` is the shared one unless a test gives its own.
  static std::shared_ptr<QuorOrrelink> create(std::shared_ptr<QuorUpdater> updater = nullptr);

  void update(const Notification& note);
  void rebuild();
  void choose(const appkit::MenuItem& item);
  void checkForUpdates();
  static appkit::StrokedImage menuBarLogo();

  // Window chrome and full screen.
  static std::shared_ptr<appkit::Window> appWindow();
  void styleEarly(appkit::Window& window);
  void styleWindow(std::shared_ptr<appkit::Window> window);
  void setToolbar(const Notification& note);
  void enterFullScreen(appkit::Window& window);
  void leaveFullScreen(appkit::Window& window);
  static void clearFullScreenTitlebar();
  void syncFullScreen();

  std::shared_ptr<appkit::StatusItem> statusItem;
  std::string title;
  std::vector<std::string> header{"Quorvel"};
  nlohmann::json items = nlohmann::json::array();
  std::weak_ptr<appkit::Window> styledWindow;
  bool syncStarted = false;
  std::shared_ptr<appkit::Toolbar> savedToolbar;
  bool toolbarVisible = true;
  bool inFullScreen = false;
  bool leavingFullScreen = false;

private:
  explicit QuorOrrelink(std::shared_ptr<QuorUpdater> updater) : updater(std::move(updater)) {}
  void start();
  void createStatusItem();
  void applyToolbarVisibility() const;

  std::shared_ptr<QuorUpdater> updater;
};

}  // namespace quorvel
