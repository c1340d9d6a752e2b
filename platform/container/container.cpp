/*
 * Finds the container folder from the environment, closes it to other users, and reads and
 * replaces whole files. The location is worked out anew at each call, so pointing it elsewhere
 * only takes setting QUORVEL_HOME; the registered work runs after that and so finds the new
 * folder. A write goes to a temporary file beside its target and succeeds only once the rename
 * has.
 */
#include "platform/container/container.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace quorvel::container {

namespace {

std::filesystem::path containerLocation() {
  // A variable set to an empty string counts as unset. This one is taken as it is: /d gives /d,
  // while XDG_DATA_HOME=/d gives /d/quorvel.
  if (const char* home = std::getenv("QUORVEL_HOME"); home && *home) return home;
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
    return std::filesystem::path(dataHome) / "quorvel";
  const char* userHome = std::getenv("HOME");
  const std::filesystem::path base = userHome && *userHome ? userHome : std::filesystem::temp_directory_path();
  return base / ".local" / "share" / "quorvel";
}

// The process id keeps processes apart, the random number threads and calls within one.
std::string temporarySuffix() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::ostringstream suffix;
  suffix << ".tmp-" << ::getpid() << '-' << std::hex << random();
  return suffix.str();
}

bool writeAll(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(descriptor, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than offered: 4 of 10 leaves 6 for the next round.
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

struct PointedAtWork {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
};

// Made at its first use, since the work is given while statics are made.
PointedAtWork& pointedAtWork() {
  static PointedAtWork shared;
  return shared;
}

}  // namespace

void pointAt(const std::filesystem::path& folder) {
  ::setenv("QUORVEL_HOME", folder.c_str(), 1);
  std::vector<std::function<void()>> work;
  {
    const std::lock_guard lock(pointedAtWork().mutex);
    // Copied so the work runs with the mutex free: it may call `whenPointedAt` itself, and what it
    // adds then waits for the next `pointAt`.
    work = pointedAtWork().work;
  }
  for (const std::function<void()>& each : work) each();
}

void whenPointedAt(std::function<void()> work) {
  const std::lock_guard lock(pointedAtWork().mutex);
  pointedAtWork().work.push_back(std::move(work));
}

std::filesystem::path appGroupContainer() {
  std::filesystem::path location = containerLocation();
  std::error_code ignored;
  std::filesystem::create_directories(location, ignored);
  // The student's data, the session and the page's token live here: no other user may look in,
  // also when an older version made the folder open to them.
  struct stat status{};
  // Mode 0755 has 055 for others, so it becomes 0700; the owner's own bits stay as they were.
  if (::stat(location.c_str(), &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
    ::chmod(location.c_str(), status.st_mode & 0700);
  return location;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path temporary = path.string() + temporarySuffix();
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  // Flushed before the rename, so the final name does not come to stand for data still unwritten.
  const bool written = writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  // An empty file gives an empty string, not nullopt: inserting no characters marks `contents` as
  // failed, not `file`.
  if (file.bad()) return std::nullopt;
  return std::move(contents).str();
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace quorvel::container
