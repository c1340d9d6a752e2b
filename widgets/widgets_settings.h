#pragma once
// The `quorvel-widgets` program's settings, from its command line:
//
//   quorvel-widgets --home DIR [--port N] [--system-version N] [--now ISO8601]
//   quorvel-widgets --home DIR [--system-version N] [--now ISO8601] intent …
//
// The home is the device's app-group folder, the app's own (else $QUORVEL_HOME, else
// the user's data folder). The last two are test settings: the platform version the
// program behaves as (controls from 26 on), and an instant: the board's clock starts
// from it and runs on, so the widgets' entries still switch at their dates; an intent
// runs with its clock pinned there, as the app's is. Words after the options are a
// command (`intent …`, intent_command.h) instead of the board.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/view/environment.h"

namespace quorvel {

struct WidgetsSettings {
  std::optional<std::filesystem::path> home;
  // 0 picks a free port.
  std::uint16_t port = 0;
  int systemVersion = defaultSystemVersion;
  std::optional<Date> startsAt;
  // The words from the first that is not an option on; empty serves the board.
  std::vector<std::string> command;
};

// The settings, or the message that says what is wrong with the command line.
std::variant<WidgetsSettings, std::string> parseWidgetsSettings(const std::vector<std::string>& arguments);

// Points the container at the settings' home, else where the environment puts it, which
// reads the program's suites there: called before the main queue runs, whose work would
// otherwise be the first to read them and hold the page up.
void pointAtHome(const WidgetsSettings& settings);

}  // namespace quorvel
