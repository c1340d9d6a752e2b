#pragma once
// The command line of the test hosts that serve a fixture to the browser tests: every one
// takes `--port N` and `--lifetime SECONDS`, and some a few options of their own.
//
//   const auto options = readFixtureHostOptions(argc, argv, {"--screen"});
//   if (!options) return 2;
//   WebHost host(body, fixtureHostSettings(*options, QUORVEL_WEB_ROOT));
//   serveUntilStopped(host, options->lifetimeSeconds);

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/host/web_host.h"

namespace quorvel {

struct FixtureHostOptions {
  // 0 picks a free port.
  std::uint16_t port = 0;
  int lifetimeSeconds = 600;
  // The host's own options by name ("--screen" → "constructs"); an option not given is absent.
  std::map<std::string, std::string> own;
};

// The host's settings: the page's files from `webRoot`, on the chosen port.
WebHostSettings fixtureHostSettings(const FixtureHostOptions& options, std::string webRoot);

// The options of `argv`; none, with the reason printed, for an option that is unknown or has no value.
std::optional<FixtureHostOptions> readFixtureHostOptions(int argc, char** argv,
                                                         const std::set<std::string>& ownOptions = {});

}  // namespace quorvel
