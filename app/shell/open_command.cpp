#include "app/shell/open_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/container/container.h"
#include "platform/openurl/app_socket.h"
#include "platform/runtime/clock.h"
#include "platform/time/iso8601.h"
#include "platform/url/url.h"
#include "services/widgetbridge/pending_route.h"

namespace quorvel {

namespace {

constexpr std::string_view usage = "usage: quorvel open [--home DIR] [--now ISO8601] quorvel://ROUTE";
constexpr std::string_view schemePrefix = "quorvel://";

int refuse(std::string_view problem) {
  std::cerr << "quorvel open: " << problem << '\n';
  return 2;
}

}  // namespace

int runOpenCommand(const std::vector<std::string>& arguments) {
  std::optional<std::string> link;
  std::optional<std::filesystem::path> home;
  std::optional<PinnedClock> pinnedClock;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // An option given last, without its value, falls through to the usage message.
    if (argument == "--home" && index + 1 < arguments.size()) {
      home = arguments[++index];
    } else if (argument == "--now" && index + 1 < arguments.size()) {
      const std::optional<Date> now = iso8601::parsePlain(arguments[++index]);
      if (!now) return refuse("--now needs an ISO 8601 instant");
      pinnedClock.emplace(*now);
    } else if (!link && !argument.starts_with("--")) {
      link = argument;
    } else {
      return refuse(usage);
    }
  }
  if (!link) return refuse(usage);
  // Must come first: the socket path and the pending route both depend on the home.
  if (home) container::pointAt(*home);
  const std::optional<Url> url = Url::parse(*link);
  // "quorvel:today" passes the scheme test but lacks the prefix that is later cut off by length.
  if (!url || url->scheme() != "quorvel" || !link->starts_with(schemePrefix))
    return refuse("\"" + *link + "\" is not a quorvel:// link");

  const std::optional<std::string> reply =
      AppSocket::send(AppSocket::pathIn(container::appGroupContainer()), "open " + *link);
  if (reply) {
    if (reply->starts_with("error: ")) return refuse(reply->substr(7));
    return 0;
  }
  // No app is running on this home: the link waits for it.
  if (!pinnedClock) {
    writePendingRoute(link->substr(schemePrefix.size()));
    return 0;
  }
  Clock::install(&*pinnedClock);
  writePendingRoute(link->substr(schemePrefix.size()));
  // The installed clock is a local variable, so it is withdrawn before returning.
  Clock::install(nullptr);
  return 0;
}

}  // namespace quorvel
