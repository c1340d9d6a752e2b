#pragma once
// `quorvel-widgets intent list` and `quorvel-widgets intent NAME key=value…`: the intents
// of the widget program from the command line, through the same `perform` as its widget
// buttons. `list` prints every intent with its metadata and parameters. An intent that
// may run in the app's process goes to the app of this home when it is running (through
// its host's intent route) and runs here otherwise; an intent that opens the app brings
// the app forward after it ran, as the system would.
//
//   return runIntentCommand({"OpenShortcutIntent", "target=presentCard"});   // exit code

#include <string>
#include <vector>

namespace quorvel {

// The words after "intent"; prints to stdout and stderr and answers the exit code.
int runIntentCommand(const std::vector<std::string>& words);

}  // namespace quorvel
