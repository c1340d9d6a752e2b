#pragma once
// The other gateway processes of one `quorvel-backend --processes N`: copies of
// this program started with the same options on the port this one has bound,
// sharing it (SO_REUSEPORT), so that the kernel spreads the connections over
// the machine's cores. They end when this process ends or is told to stop.

#include <sys/types.h>
#include <string>
#include <vector>

namespace quorvel::server {

class SiblingProcesses {
public:
  // `arguments`: this program's own command line, without the program name.
  SiblingProcesses(const std::vector<std::string>& arguments, const std::string& listenHost, unsigned short port,
                   size_t count);
  ~SiblingProcesses();
  SiblingProcesses(const SiblingProcesses&) = delete;
  SiblingProcesses& operator=(const SiblingProcesses&) = delete;

  // Asks each to stop, as the system asks this one.
  void stop();

private:
  std::vector<pid_t> children;
};

}  // namespace quorvel::server
