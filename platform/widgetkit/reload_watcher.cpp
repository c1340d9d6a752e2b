/*
 * Turns changes of a counter file into calls of `onRequest`. An inotify event that names the file
 * starts a read of the count on the worker pool; the result comes back to the main queue, where
 * `take` compares it with the count last answered. The flags and counts are touched on the main
 * queue, so they need no lock. Callbacks hold the state weakly, so one that arrives after the
 * watcher is gone does nothing.
 */
#include "platform/widgetkit/reload_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <boost/asio/posix/stream_descriptor.hpp>

#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/request_counter.h"

namespace quorvel {

struct ReloadWatcher::Impl : std::enable_shared_from_this<ReloadWatcher::Impl> {
  Impl(std::filesystem::path file, std::function<void()> onRequest)
      : file(std::move(file)), onRequest(std::move(onRequest)), descriptor(MainQueue::shared().context()) {}

  void readEvents() {
    descriptor.async_read_some(boost::asio::buffer(buffer),
                               [weak = weak_from_this()](const boost::system::error_code& error, std::size_t size) {
                                 // Held for the whole callback, so the state outlives `onRequest`
                                 // even when that destroys the watcher.
                                 const std::shared_ptr<Impl> self = weak.lock();
                                 if (!self || error == boost::asio::error::operation_aborted) return;
                                 if (error) {
                                   Log{"app.quorvel.widgets", "WidgetKit"}.error(
                                       "the reload requests are no longer watched: " + error.message());
                                   return;
                                 }
                                 // The events are parsed before the next read is started, because
                                 // that read fills the same buffer.
                                 if (self->namesTheCounter(size)) self->answer();
                                 self->readEvents();
                               });
  }

  // One read can return several events of varying length: each is a fixed header followed by `len`
  // bytes of name, padded with zeros. Other names, such as the counter's lock file, do not match.
  bool namesTheCounter(std::size_t size) const {
    const std::string name = file.filename().string();
    for (std::size_t offset = 0; offset + sizeof(inotify_event) <= size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
      if (event->len > 0 && name == event->name) return true;
      // The kernel dropped events and cannot say which, so the counter may have been among them.
      // Reading it once too often is harmless, since `take` skips an unchanged count.
      if (event->mask & IN_Q_OVERFLOW) return true;
      offset += sizeof(inotify_event) + event->len;
    }
    return false;
  }

  // The counter is read on the worker pool; a request that came while it was read is read
  // again once that read is answered, so the newest count is always answered.
  void answer() {
    if (reading) {
      readAgain = true;
      return;
    }
    reading = true;
    // The path is copied, so the worker touches nothing of the watcher.
    WorkerPool::shared().post([weak = weak_from_this(), file = file] {
      const std::uint64_t count = requestCount(file);
      MainQueue::shared().post([weak, count] {
        if (const std::shared_ptr<Impl> self = weak.lock()) self->take(count);
      });
    });
  }

  void take(std::uint64_t count) {
    reading = false;
    // The flag is cleared before the new read starts. If the count goes from 5 to 6 and then 7
    // while 6 is being read, 6 is answered now and 7 by the second read.
    if (std::exchange(readAgain, false)) answer();
    // One bump can raise several events; the reads after the first find the same count and end
    // here.
    if (count == answered) return;
    answered = count;
    onRequest();
  }

  std::filesystem::path file;
  std::function<void()> onRequest;
  boost::asio::posix::stream_descriptor descriptor;
  // Aligned because events are read in place, and large enough for an event with the longest file
  // name.
  alignas(inotify_event) std::array<char, 4096> buffer{};
  std::uint64_t answered = 0;
  // A read of the counter is on its way, and a request came after it started.
  bool reading = false;
  bool readAgain = false;
};

ReloadWatcher::ReloadWatcher(std::filesystem::path counterFile, std::function<void()> onRequest)
    : impl(std::make_shared<Impl>(std::move(counterFile), std::move(onRequest))) {}

ReloadWatcher::~ReloadWatcher() {
  boost::system::error_code ignored;
  // Cancels the pending read, which would otherwise still point into the buffer.
  impl->descriptor.close(ignored);
}

void ReloadWatcher::start() {
  const std::filesystem::path folder = impl->file.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw ReloadWatchError("could not make " + folder.string() + ": " + error.message());
  const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watcher < 0) throw ReloadWatchError(std::string("inotify is not available: ") + std::strerror(errno));
  // The counter is replaced by a rename, so the folder is what is watched.
  if (::inotify_add_watch(watcher, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE) < 0) {
    // Saved first, because `close` may change `errno`.
    const int failure = errno;
    ::close(watcher);
    throw ReloadWatchError("could not watch " + folder.string() + ": " + std::strerror(failure));
  }
  // From here the descriptor owns the inotify handle and closes it.
  impl->descriptor.assign(watcher);
  // Requests made before the program started were answered by its first timelines.
  impl->answered = requestCount(impl->file);
  impl->readEvents();
}

std::uint64_t ReloadWatcher::answeredCount() const { return impl->answered; }

}  // namespace quorvel
