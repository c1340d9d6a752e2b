#pragma once
// `quorvel open [--home DIR] [--now ISO8601] URL`: hands a quorvel:// link to the running
// app of the home over its socket, which routes it as a deep link; with no app running
// the link waits as the pending route, taken when the app next shows within 30 s. What
// the desktop entry of the quorvel: scheme runs, so `xdg-open quorvel://today` works.
// `--now` stamps that pending route at an instant, for tests whose app clock is pinned.
//
//   return runOpenCommand({"--home", home, "quorvel://exams"});   // the process's exit code

#include <string>
#include <vector>

namespace quorvel {

int runOpenCommand(const std::vector<std::string>& arguments);

}  // namespace quorvel
