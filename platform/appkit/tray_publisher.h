#pragma once
// Publishes the status bar's first item to the desktop's own tray where a session bus
// answers: the freedesktop status-notifier item with its menu exported as a D-Bus menu,
// registered with the desktop's watcher (again whenever a watcher appears). Choosing an
// item in the tray's menu runs it on the main queue as a click in the page does. The bus
// is served on a thread of its own, so a bus that stalls never holds up the main queue;
// without a bus nothing happens. Main queue only, but for its own thread.
//
//   TrayPublisher::shared().start();   // at launch, after the desktop integration

#include <memory>

namespace quorvel {

class TrayPublisher {
public:
  static TrayPublisher& shared();

  // Connects once; a second call, or one without DBUS_SESSION_BUS_ADDRESS, does nothing.
  void start();

  TrayPublisher();
  ~TrayPublisher();
  TrayPublisher(const TrayPublisher&) = delete;
  TrayPublisher& operator=(const TrayPublisher&) = delete;

  // The connection and what it shows, served on the bus thread (defined with it).
  struct Bus;

private:
  std::shared_ptr<Bus> bus;
};

}  // namespace quorvel
