/*
 * Keeps a count as decimal text in a file. A bump reads it, adds one and replaces the file while
 * holding a lock; a plain read takes no lock.
 */
#include "platform/widgetkit/request_counter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <exception>
#include <optional>
#include <string>

#include "platform/container/container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

namespace {

void bumpNow(const std::filesystem::path& file) {
  const ScopedBlockingCall blocking("asking the widget program");
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  // The lock is on a neighbouring file because the counter itself is replaced on each write, and a
  // lock would stay with the replaced file.
  const int lock = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  container::writeFileAtomically(file, std::to_string(requestCount(file) + 1));
  // Closing the file releases the lock, so this comes after the write.
  if (lock >= 0) ::close(lock);
}

}  // namespace

void bumpRequestCounter(const std::filesystem::path& file) {
  if (blockingHoldsUpTheMainQueue()) WorkerPool::shared().post([file] { bumpNow(file); });
  else bumpNow(file);
}

std::uint64_t requestCount(const std::filesystem::path& file) {
  const ScopedBlockingCall blocking("reading a reload request");
  const std::optional<std::string> contents = container::readFile(file);
  if (!contents) return 0;
  try {
    return std::stoull(*contents);
  } catch (const std::exception&) {
    // Text without a leading number, or a number too large, counts as 0.
    return 0;
  }
}

}  // namespace quorvel
