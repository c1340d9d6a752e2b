// The widget program: its own process beside the app, on the same home. For now it runs
// the intents from the command line (intent_command.h):
//
//   quorvel-widgets [--home DIR] [--now ISO8601] [--system-version N] intent list
//   quorvel-widgets [--home DIR] [--now ISO8601] [--system-version N] intent NAME key=value…
//
// `--now` pins the program's clock, for tests whose app clock is pinned at that instant.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "intents/quorvel_intents.h"
#include "platform/bundle/system_version.h"
#include "platform/runtime/clock.h"
#include "platform/time/iso8601.h"
#include "widgets/intent_command.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::optional<PinnedClock> pinnedClock;
  std::size_t index = 0;
  for (; index + 1 < arguments.size() && arguments[index].starts_with("--"); index += 2) {
    const std::string& option = arguments[index];
    const std::string& value = arguments[index + 1];
    if (option == "--home") {
      setenv("QUORVEL_HOME", value.c_str(), 1);
    } else if (option == "--now") {
      const std::optional<Date> now = iso8601::parsePlain(value);
      if (!now) {
        std::cerr << "quorvel-widgets: --now needs an ISO 8601 instant\n";
        return 2;
      }
      pinnedClock.emplace(*now);
    } else if (option == "--system-version") {
      try {
        setSystemMajorVersion(std::stoi(value));
      } catch (const std::exception&) {
        std::cerr << "quorvel-widgets: --system-version needs a number\n";
        return 2;
      }
    } else {
      std::cerr << "quorvel-widgets: unknown option " << option << '\n';
      return 2;
    }
  }
  if (index >= arguments.size() || arguments[index] != "intent") {
    std::cerr << "usage: quorvel-widgets [--home DIR] [--now ISO8601] [--system-version N] intent ...\n";
    return 2;
  }
  if (pinnedClock) Clock::install(&*pinnedClock);
  registerQuorvelIntents();
  const int status = runIntentCommand(std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(index) + 1, arguments.end()));
  Clock::install(nullptr);
  return status;
}
