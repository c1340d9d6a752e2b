#pragma once
// Joins the desktop stand-in to the app: the run loop reaches the main queue and the
// shared clock, the standard defaults are the process's own, every change of the status
// bar, a window or an alert redraws the page, and the page's one window is the desktop
// window of kind "UINSWindow" that the plug-in styles. Main queue only.
//
//   installDesktopIntegration({.activate = ..., .terminate = ...});   // at launch
//   std::shared_ptr<appkit::Window> window = desktopMainWindow();

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/appkit/window.h"
#include "platform/graphics/geometry.h"
#include "platform/observation/observed.h"

namespace quorvel {

struct DesktopHooks {
  std::function<void()> activate;
  std::function<void()> terminate;
};

void installDesktopIntegration(DesktopHooks hooks);

// Counts the changes of the desktop stand-in; a view that reads it draws again on each.
Observed<std::uint64_t>& desktopRevision();

// The page's window, made and added to the application on first use.
const std::shared_ptr<appkit::Window>& desktopMainWindow();

// What the page tells of its window.
struct PageWindowReport {
  double width = 0;
  bool visible = true;
  bool fullScreen = false;
  friend bool operator==(const PageWindowReport&, const PageWindowReport&) = default;
};
// Brings the main window to what the page reports; entering or leaving full screen sends
// the window's will- and did- events around the change, and every report tells the
// application's update observers.
void applyPageWindowReport(const PageWindowReport& report);

}  // namespace quorvel
