/*
 * Turns the command line into `FixtureHostOptions`, reading strict name-value pairs and stopping
 * at the first bad one, and carries the chosen port into the host's settings.
 */
#include "platform/ui/testing/fixture_host_options.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace quorvel {

WebHostSettings fixtureHostSettings(const FixtureHostOptions& options, std::string webRoot) {
  WebHostSettings settings;
  settings.webRoot = std::move(webRoot);
  settings.port = options.port;
  return settings;
}

std::optional<FixtureHostOptions> readFixtureHostOptions(int argc, char** argv,
                                                         const std::set<std::string>& ownOptions) {
  FixtureHostOptions options;
  // Names sit at odd indexes, each with its value after it. With argc 4, index 1 reads a pair and
  // index 3 is a name without a value, so the result is absent.
  for (int index = 1; index < argc; index += 2) {
    const std::string option = argv[index];
    if (index + 1 >= argc) {
      std::cerr << "the option " << option << " has no value\n";
      return std::nullopt;
    }
    const std::string value = argv[index + 1];
    // The shared names are matched first, so a host listing one of them in `ownOptions` would not
    // find it in `own`. A repeated option keeps its last value.
    if (option == "--port") options.port = static_cast<std::uint16_t>(std::atoi(value.c_str()));
    else if (option == "--lifetime") options.lifetimeSeconds = std::atoi(value.c_str());
    else if (ownOptions.contains(option)) options.own[option] = value;
    else {
      std::cerr << "unknown option " << option << '\n';
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace quorvel
