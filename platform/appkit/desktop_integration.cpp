/*
 * Connects the desktop objects to the app's main queue, clock and defaults, and owns the revision
 * counter and the main window. Changes of the status bar, windows or alert all arrive at
 * bumpRevision(), which raises the counter from the main queue, and the views that read it draw
 * again. Page reports travel the other way, into the window's fields and events.
 */
#include "platform/appkit/desktop_integration.h"

#include "platform/appkit/application.h"
#include "platform/appkit/run_loop.h"
#include "platform/appkit/status_bar.h"
#include "platform/defaults/defaults.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

void bumpRevision() {
  // The plug-in may change what is shown from inside a render's own callbacks: count it after.
  MainQueue::shared().post([] { desktopRevision().set(desktopRevision().get() + 1); });
}

}  // namespace

void installDesktopIntegration(DesktopHooks hooks) {
  appkit::RunLoop::main().install({
      .post = [](std::function<void()> work) { MainQueue::shared().post(std::move(work)); },
      .after = [](double seconds, std::function<void()> work) { Clock::shared().schedule(seconds, std::move(work)); },
  });
  appkit::Application& application = appkit::Application::shared();
  application.onActivate = std::move(hooks.activate);
  application.onTerminate = std::move(hooks.terminate);
  application.onDisplayChange = bumpRevision;
  application.readStandardDefaultsBoolean = [](const std::string& key) {
    return Defaults::standard().optionalBoolean(key);
  };
  // The assignments above replace earlier callbacks, but addChangeObserver() appends. Without this
  // flag, a second install would bump the revision twice for each status bar change.
  static bool observing = false;
  if (!observing) appkit::StatusBar::system().addChangeObserver(bumpRevision);
  observing = true;
}

Observed<std::uint64_t>& desktopRevision() {
  static auto* revision = new Observed<std::uint64_t>(0);
  return *revision;
}

const std::shared_ptr<appkit::Window>& desktopMainWindow() {
  static const auto* window = [] {
    auto* made = new std::shared_ptr<appkit::Window>(std::make_shared<appkit::Window>("UINSWindow"));
    appkit::Application::shared().addWindow(*made);
    return made;
  }();
  return *window;
}

void applyPageWindowReport(const PageWindowReport& report) {
  appkit::Window& window = *desktopMainWindow();
  window.width = report.width;
  window.isVisible = report.visible;
  // Events are posted only when the flag differs. Going from false to true, observers of the will-
  // event still see false and those of the did- event see true, so the assignment must stay
  // between the two posts.
  if (report.fullScreen != window.styleMask.fullScreen) {
    window.post(report.fullScreen ? appkit::WindowEvent::willEnterFullScreen : appkit::WindowEvent::willExitFullScreen);
    window.styleMask.fullScreen = report.fullScreen;
    window.post(report.fullScreen ? appkit::WindowEvent::didEnterFullScreen : appkit::WindowEvent::didExitFullScreen);
  }
  appkit::Application::shared().windowDidUpdate(window);
  // Needed even when full screen did not change, because update observers may have restyled the
  // window.
  bumpRevision();
}

}  // namespace quorvel
