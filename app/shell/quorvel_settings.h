#pragma once
// The `quorvel` program's settings, from its command line:
//
//   quorvel [--home DIR] [--backend-url URL] [--publishable-key KEY] [--port N]
//           [--system-version N] [--now ISO8601] [--test-owner-password TEXT]
//
// The home is the device's app-group folder (else $QUORVEL_HOME, else the user's data
// folder); the backend URL and key default to the build's. The last three are test
// settings: the platform version the views behave as, an instant the app's clock
// stays at while its delays pass in real time, and the password the page's owner
// prompt is checked against instead of the user's login (never set unless given).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/view/environment.h"

namespace quorvel {

struct QuorvelSettings {
  std::optional<std::filesystem::path> home;
  std::optional<std::string> backendURL;
  std::optional<std::string> publishableKey;
  // 0 picks a free port.
  std::uint16_t port = 0;
  int systemVersion = defaultSystemVersion;
  std::optional<Date> pinnedNow;
  std::optional<std::string> testOwnerPassword;
};

// The settings, or the message that says what is wrong with the command line.
std::variant<QuorvelSettings, std::string> parseQuorvelSettings(const std::vector<std::string>& arguments);

}  // namespace quorvel
