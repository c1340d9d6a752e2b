/*
 * Starts `xdg-open` as a child process with its standard streams on /dev/null, then leaves a
 * detached thread to collect its exit status.
 */
#include "platform/openurl/desktop_browser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace quorvel {

void openInDesktopBrowser(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  std::string address = url;
  // The argument array needs writable, null-terminated strings, hence the local copies. The
  // address stays one argument, since no shell splits it.
  char* arguments[] = {program.data(), address.data(), nullptr};
  pid_t opener = 0;
  const int failed = posix_spawnp(&opener, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The result is an error number, and without a child there is nothing to reap.
  if (failed) return;
  // Reaped beside the main queue, which never waits for the browser.
  std::thread([opener] { waitpid(opener, nullptr, 0); }).detach();
}

}  // namespace quorvel
