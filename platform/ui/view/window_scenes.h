#pragma once
// The app's windows as the platform's connected scenes: whether a window shows the app
// now, and the request for a new one when none does. A window is a page connected to
// the host; the program installs both answers once it has its host. Until then no window
// is connected and a request does nothing. Main queue only.
//
//   if (!WindowScenes::anyConnected()) WindowScenes::requestSceneSessionActivation();

#include <functional>

namespace quorvel {

class WindowScenes {
public:
  static bool anyConnected();
  // Asks the system for a new app window; what it does about it is not reported.
  static void requestSceneSessionActivation();

  static void install(std::function<bool()> connected, std::function<void()> request);
};

}  // namespace quorvel
