#include "server/functions/sibling_processes.h"

#include "server/gateway/log.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quorvel::server {

namespace {

// The options of a sibling: the same, on the bound port, as one process that shares it.
std::vector<std::string> siblingArguments(const std::vector<std::string>& arguments, const std::string& listenHost,
                                          unsigned short port) {
  std::vector<std::string> sibling;
  for (size_t index = 0; index < arguments.size(); ++index) {
    if ((arguments[index] == "--listen" || arguments[index] == "--processes") && index + 1 < arguments.size()) {
      ++index;
      continue;
    }
    sibling.push_back(arguments[index]);
  }
  sibling.insert(sibling.end(), {"--listen", listenHost + ":" + std::to_string(port), "--reuse-port"});
  return sibling;
}

}  // namespace

SiblingProcesses::SiblingProcesses(const std::vector<std::string>& arguments, const std::string& listenHost,
                                   unsigned short port, size_t count) {
  const std::vector<std::string> sibling = siblingArguments(arguments, listenHost, port);
  // Made before forking: between fork and exec only async-signal-safe calls are allowed.
  std::string program = "/proc/self/exe";
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copies = sibling;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  for (size_t index = 1; index < count; ++index) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error(std::string("Could not start a gateway process: ") + std::strerror(errno));
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);  // the parent ended before the signal was set
      // The parent's listener, database connections and loop are not the sibling's.
      close_range(3, ~0U, 0);
      execv(argv[0], argv.data());
      _exit(127);
    }
    children.push_back(child);
  }
}

SiblingProcesses::~SiblingProcesses() {
  stop();
  for (pid_t child : children) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      logLine("[gateway] gateway process " + std::to_string(child) + " ended with status " + std::to_string(status));
  }
}

void SiblingProcesses::stop() {
  for (pid_t child : children) kill(child, SIGTERM);
}

}  // namespace quorvel::server
