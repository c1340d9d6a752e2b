/*
 * Decides whether this copy of the app may update itself and runs the checks that the menu or the
 * app asks for. The presence of the controller is the only state: start() creates it once the gate
 * and the demo key allow, and canCheck() and check() both depend on it.
 */
#include "menubar-plugin/quor_updater.h"

#include <cstdlib>

#include "platform/appkit/application.h"
#include "platform/appkit/run_loop.h"
#include "platform/bundle/bundle.h"
#include "platform/notifycenter/notification_center.h"

namespace quorvel {

QuorUpdater::Gate QuorUpdater::currentGate() {
  const char* home = std::getenv("HOME");
  // Without HOME the gate gets an empty home folder; building a string from the null pointer would
  // be undefined behaviour.
  return {.bundlePath = Bundle::main().bundleURL().string(), .home = home ? home : "", .prefixes = installPrefixes()};
}

const std::shared_ptr<QuorUpdater>& QuorUpdater::shared() {
  // The pointer is never deleted, so the updater is not destroyed at exit while something may
  // still use it.
  static const auto* instance = new std::shared_ptr<QuorUpdater>(std::make_shared<QuorUpdater>());
  return *instance;
}

void QuorUpdater::start(const Gate& gate) {
  // Only a start that succeeded counts: after a refusal the controller is still null, and a later
  // call tests the gate again.
  if (controller) return;
  if (!isInstalledCopy(gate.bundlePath, gate.home, gate.prefixes)) return;
  if (appkit::Application::shared().standardDefaultsBoolean("QuorvelDemo").value_or(false)) return;
  controller = std::make_unique<UpdaterController>();
  // Registered after the checks, so a copy that was refused does not listen for the app's command.
  NotificationCenter::defaultCenter().addObserver("QuorCheckForUpdates", NotificationCenter::Delivery::postingThread,
                                                  [weakSelf = weak_from_this()](const Notification&) {
                                                    if (const std::shared_ptr<QuorUpdater> self = weakSelf.lock())
                                                      self->check();
                                                  });
}

bool QuorUpdater::canCheck() const { return controller && controller->canCheckForUpdates(); }

void QuorUpdater::check() {
  // The closure owns the updater until it has run. The app comes forward even when there is no
  // controller to check with.
  appkit::RunLoop::main().async([self = shared_from_this()] {
    appkit::Application::shared().activate(true);
    if (self->controller) self->controller->checkForUpdates();
  });
}

}  // namespace quorvel
