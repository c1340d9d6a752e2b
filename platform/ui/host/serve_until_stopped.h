#pragma once
// The end of every test host program: the host serves on the main queue until SIGINT
// or SIGTERM, or until its lifetime is over, so a host a browser test failed to stop
// never outlives the run.

namespace quorvel {

class WebHost;

void serveUntilStopped(WebHost& host, int lifetimeSeconds);

}  // namespace quorvel
