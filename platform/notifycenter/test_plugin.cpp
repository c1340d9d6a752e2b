// A plug-in for the centre's test, loaded with dlopen as the menu-bar plug-in is: it
// answers every "Ping" with a "Pong" that carries the ping's text back.
#include "platform/notifycenter/notification_center.h"

extern "C" void quorvel_test_plugin_start() {
  quorvel::NotificationCenter::defaultCenter().addObserver(
      "Ping", quorvel::NotificationCenter::Delivery::postingThread, [](const quorvel::Notification& ping) {
        quorvel::NotificationCenter::defaultCenter().post(
            "Pong", {{"text", ping.userInfo.value("text", "")}, {"from", "plug-in"}});
      });
}
