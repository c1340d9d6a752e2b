// Writes a pending route into a device's home as a shortcut of the intents process does,
// for the end-to-end tests: the running app takes it when its page next becomes visible.
//
//   QUORVEL_HOME=DIR quorvel-write-pending-route [--now ISO8601] ROUTE
// With `--now` the route is stamped at that instant, the one the app's pinned clock shows,
// so the app finds it fresh.
#include <iostream>
#include <optional>
#include <string>

#include "platform/runtime/clock.h"
#include "platform/time/iso8601.h"
#include "services/widgetbridge/pending_route.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  std::optional<std::string> route;
  std::optional<PinnedClock> pinnedClock;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument == "--now" && index + 1 < argc) {
      const std::optional<Date> now = iso8601::parsePlain(argv[++index]);
      if (!now) {
        std::cerr << "quorvel-write-pending-route: --now needs an ISO 8601 instant\n";
        return 2;
      }
      pinnedClock.emplace(*now);
      Clock::install(&*pinnedClock);
    } else if (!route) {
      route = argument;
    } else {
      std::cerr << "usage: QUORVEL_HOME=DIR quorvel-write-pending-route [--now ISO8601] ROUTE\n";
      return 2;
    }
  }
  if (!route) {
    std::cerr << "usage: QUORVEL_HOME=DIR quorvel-write-pending-route [--now ISO8601] ROUTE\n";
    return 2;
  }
  writePendingRoute(*route);
  Clock::install(nullptr);
  return 0;
}
