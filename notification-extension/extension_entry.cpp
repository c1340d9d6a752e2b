// The entry of libquorvel_notifications.so: its principal class, and the run loop of the
// extension. The extension shares nothing with the app at run time: its chat tasks and
// their downloads run on a queue of its own, on a thread of its own, apart from the app's.
#include <memory>
#include <thread>

#include "notification-extension/notification_service.h"
#include "platform/runtime/main_queue.h"

namespace {

class ExtensionRunLoop {
public:
  ExtensionRunLoop() : thread([] { quorvel::MainQueue::shared().run(); }) {}
  ~ExtensionRunLoop() {
    quorvel::MainQueue::shared().stop();
    thread.join();
  }
  ExtensionRunLoop(const ExtensionRunLoop&) = delete;
  ExtensionRunLoop& operator=(const ExtensionRunLoop&) = delete;

private:
  std::thread thread;
};

void startRunLoopOnce() {
  // The queue first, so that it outlives the thread that runs it when the process ends.
  quorvel::MainQueue::shared();
  static ExtensionRunLoop runLoop;
}

}  // namespace

extern "C" std::unique_ptr<quorvel::PlugInObject> quorvel_principal_class() {
  startRunLoopOnce();
  return std::make_unique<quorvel::NotificationService>();
}
