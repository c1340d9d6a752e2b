#include "platform/notifications/desktop_notification.h"

#include <cstdlib>
#include <mutex>
#include <thread>

#include <libnotify/notify.h>

namespace quorvel {

void showDesktopNotification(const std::string& title, const std::string& body) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return;
  // The D-Bus call may wait for a bus that does not answer; it never holds up the main queue.
  std::thread([title, body] {
    static std::mutex libnotify;
    std::lock_guard lock(libnotify);
    if (!notify_is_initted() && !notify_init("Quorvel")) return;
    NotifyNotification* popup = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    notify_notification_show(popup, &error);
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(popup));
  }).detach();
}

}  // namespace quorvel
