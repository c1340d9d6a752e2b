#pragma once
// The end of every program that serves a root view: the host serves on the main queue
// until SIGINT or SIGTERM, or, for the test hosts, until their lifetime is over, so a
// host a browser test failed to stop never outlives the run.
//
//   host.start();
//   serveUntilStopped(host);        // the app: until a signal
//   serveUntilStopped(host, 600);   // a test host: at most ten minutes

#include <optional>

namespace quorvel {

class WebHost;

void serveUntilStopped(WebHost& host, std::optional<int> lifetimeSeconds = std::nullopt);

}  // namespace quorvel
