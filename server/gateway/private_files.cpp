/*
 * Creates folders and files whose modes are set explicitly after creation, since the umask can
 * take bits from the mode asked for at creation. Failures surface as exceptions.
 */
#include "server/gateway/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quorvel::server {

namespace fs = std::filesystem;

void createPrivateFolders(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    // Walks from the outermost part inwards, so each parent exists before its child is made, and
    // existing folders are passed over untouched.
    if (fs::exists(made)) continue;
    fs::create_directory(made);
    fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace);
  }
}

void writePrivateFile(const fs::path& file, std::string_view bytes) {
  int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) throw std::runtime_error("Could not write " + file.string() + ": " + std::strerror(errno));
  // A file that existed keeps its mode through open(); this one must not.
  bool written = ::fchmod(descriptor, 0600) == 0;
  while (written && !bytes.empty()) {
    ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    // A signal interrupted the call before any byte was written, so the same bytes are tried
    // again.
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) bytes.remove_prefix(static_cast<size_t>(count));
  }
  // Saved before close(), which may overwrite errno.
  int error = written ? 0 : errno;
  // close() can report a write error that came late; it counts only if nothing failed earlier, so
  // the first cause is the one thrown.
  if (::close(descriptor) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) throw std::runtime_error("Could not write " + file.string() + ": " + std::strerror(error));
}

}  // namespace quorvel::server
