#include "platform/defaults/defaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/container/container.h"
#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/log.h"
#include "platform/runtime/worker_pool.h"

#ifndef QUORVEL_APP_GROUP
#error "QUORVEL_APP_GROUP names the shared suite and must be set by the build"
#endif

namespace quorvel {

namespace {

using Json = nlohmann::ordered_json;

// Each stored value is an object with one member naming its kind.
constexpr const char* dataKind = "data";
constexpr const char* stringKind = "string";
constexpr const char* booleanKind = "bool";
constexpr const char* numberKind = "number";
constexpr const char* dictionaryKind = "dictionary";

const Log& defaultsLog() {
  static const Log log{"app.quorvel", "Defaults"};
  return log;
}

// What identifies one version of the suite file: every save renames a new file into place.
struct FileIdentity {
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool exists = false;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identityOf(const std::string& path) {
  struct stat status{};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {.inode = status.st_ino,
          .size = status.st_size,
          .modifiedNanoseconds = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
          .exists = true};
}

// Holds the advisory lock on the suite's lock file for one read-modify-write.
class FileLock {
public:
  explicit FileLock(const std::string& path) : descriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (descriptor >= 0) ::flock(descriptor, LOCK_EX);
  }
  ~FileLock() {
    if (descriptor >= 0) ::close(descriptor);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int descriptor;
};

}  // namespace

struct Defaults::Impl : std::enable_shared_from_this<Impl> {
  // A change made in memory whose file write is still to come: what it
  // does to the values (setting or removing one key, so doing it twice does no harm) and
  // the file it is for; or, without a change, work to run once the changes before it are written.
  struct Pending {
    std::string path;
    std::function<void(Json&)> change;
    std::function<void()> afterWrite;
  };

  std::string suiteName;
  mutable std::mutex mutex;
  // In the order they were made; guarded by `mutex`. Reads see them on top of the file.
  std::deque<Pending> pending;
  bool flushPosted = false;
  // One write of the pending changes at a time, in their order.
  std::mutex flushing;
  mutable std::string cachedPath;
  mutable FileIdentity cachedIdentity;
  mutable Json cachedValues = Json::object();
  // A hash of the file's text that `cachedValues` were read from or saved as.
  mutable std::optional<std::size_t> cachedTextHash;
  // Counts the changes of `cachedValues`.
  mutable std::uint64_t revision = 0;
  // A read of the file on the worker pool is on its way; guarded by `mutex`.
  mutable bool rereadPosted = false;

  std::filesystem::path folder() const { return container::appGroupContainer() / "defaults"; }
  std::string path() const { return (folder() / (suiteName + ".json")).string(); }

  // Moves a suite file that is not JSON aside so the next save cannot destroy what is in it.
  void keepInvalidFile(const std::string& filePath) const {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string keptPath = filePath + ".unreadable-" + std::to_string(stamp);
    std::error_code error;
    std::filesystem::rename(filePath, keptPath, error);
    defaultsLog().error("suite file " + filePath + " is not valid JSON; kept as " + keptPath);
  }

  // Re-reads the file when another process (or this one) replaced it, or, `evenIfSameFile`,
  // whatever its identity says. In the main queue's work a file read before is not read
  // again there: the values read last answer, and the worker pool reads it (`reread`). A
  // file's first read has nothing to answer with, so a program makes it as it starts (`load`),
  // and the process's suites make it wherever the container is pointed.
  bool refresh(bool evenIfSameFile = false) const {
    const std::string filePath = path();
    const FileIdentity identity = identityOf(filePath);
    if (!evenIfSameFile && filePath == cachedPath && identity == cachedIdentity) return true;
    if (filePath == cachedPath && blockingHoldsUpTheMainQueue()) {
      postReread();
      return true;
    }
    const ScopedBlockingCall blocking("reading a defaults suite");
    return install(filePath, identity, identity.exists ? container::readFile(filePath) : std::nullopt);
  }

  // Takes what was read of the file; text the values were read from or saved as is not
  // parsed again. False when the file is there but could not be read just now (no file
  // descriptor left, an I/O error): the values read last stay, and the next use tries again.
  // Only a file that was read and is not a JSON object is moved aside.
  bool install(const std::string& filePath, const FileIdentity& identity,
               const std::optional<std::string>& contents) const {
    if (!identity.exists) {
      cachedPath = filePath;
      cachedIdentity = identity;
      cachedValues = Json::object();
      cachedTextHash.reset();
      applyPending();
      ++revision;
      return true;
    }
    if (!contents) {
      defaultsLog().error("could not read suite file " + filePath + "; trying again at the next use");
      if (filePath != cachedPath) {
        cachedValues = Json::object();
        cachedTextHash.reset();
        ++revision;
      }
      cachedPath = filePath;
      cachedIdentity = {};
      return false;
    }
    const std::size_t textHash = std::hash<std::string_view>{}(*contents);
    const bool sameText = filePath == cachedPath && cachedTextHash == textHash;
    cachedPath = filePath;
    cachedIdentity = identity;
    if (sameText) return true;
    Json parsed = Json::parse(*contents, nullptr, false);
    if (parsed.is_object()) {
      cachedValues = std::move(parsed);
      cachedTextHash = textHash;
    } else {
      cachedValues = Json::object();
      cachedTextHash.reset();
      keepInvalidFile(filePath);
      cachedIdentity = identityOf(filePath);
    }
    applyPending();
    ++revision;
    return true;
  }

  void postReread() const {
    if (rereadPosted) return;
    rereadPosted = true;
    WorkerPool::shared().post([self = shared_from_this()] { self->reread(); });
  }

  // The file read again on this thread, when another process replaced it, and taken unless
  // it was replaced again while it was read (the next use then notices that).
  void reread() const {
    const ScopedBlockingCall blocking("reading a defaults suite");
    std::string filePath;
    {
      const std::lock_guard lock(mutex);
      rereadPosted = false;
      filePath = path();
      if (filePath == cachedPath && identityOf(filePath) == cachedIdentity) return;
    }
    const FileIdentity identity = identityOf(filePath);
    const std::optional<std::string> contents = identity.exists ? container::readFile(filePath) : std::nullopt;
    const std::lock_guard lock(mutex);
    if (identityOf(filePath) == identity && filePath == path()) install(filePath, identity, contents);
  }

  // The changes not yet written, from the `from`th on, on top of the values read from the file.
  void applyPending(std::size_t from = 0) const {
    for (std::size_t index = from; index < pending.size(); ++index)
      if (pending[index].change && pending[index].path == cachedPath) pending[index].change(cachedValues);
  }

  const Json& values() const {
    refresh();
    return cachedValues;
  }

  const Json* stored(std::string_view key, const char* kind) const {
    const Json& all = values();
    const auto entry = all.find(std::string(key));
    if (entry == all.end() || !entry->is_object()) return nullptr;
    const auto member = entry->find(kind);
    return member == entry->end() ? nullptr : &*member;
  }

  // Every change: made in memory at once, where every read sees it, and queued behind the
  // changes not yet in the file, so the newest one is the last made on it too. The main
  // queue's work leaves the writing to the worker pool; elsewhere (a start, a tool, the
  // widget program's own thread) the queue is written here, and the change is in the file
  // when this returns. There a change that leaves the values as they are still goes to the
  // file: under its lock, as the file is then, another process may have changed the key.
  void write(std::function<void(Json&)> modify) {
    const bool onTheWorkerPool = blockingHoldsUpTheMainQueue();
    {
      const std::lock_guard lock(mutex);
      refresh();
      Json updated = cachedValues;
      modify(updated);
      if (updated != cachedValues) {
        cachedValues = std::move(updated);
        ++revision;
      } else if (onTheWorkerPool) {
        return;
      }
      pending.push_back({.path = cachedPath, .change = std::move(modify), .afterWrite = {}});
      if (onTheWorkerPool) {
        postFlush();
        return;
      }
    }
    flush();
  }

  void set(std::string_view key, const char* kind, Json value) {
    Json entry{{kind, std::move(value)}};
    try {
      (void)entry.dump();
    } catch (const nlohmann::json::exception& failure) {
      defaultsLog().error("\"" + std::string(key) + "\" not stored: " + failure.what());  // text that is not UTF-8
      return;
    }
    write([key = std::string(key), entry = std::move(entry)](Json& all) { all[key] = entry; });
  }

  void erase(std::string_view key) {
    write([key = std::string(key)](Json& all) { all.erase(key); });
  }

  void postFlush() {
    if (flushPosted) return;
    flushPosted = true;
    WorkerPool::shared().post([self = shared_from_this()] { self->flush(); });
  }

  // Writes the pending changes file by file, each under the suite's lock and from the file
  // as it is then, so another process's keys stay; then runs the work that waited for them.
  void flush() {
    const ScopedBlockingCall blocking("writing a defaults suite");
    std::deque<Pending> taken;
    {
      const std::lock_guard oneAtATime(flushing);
      {
        const std::lock_guard lock(mutex);
        taken = pending;
        flushPosted = false;
      }
      for (std::size_t first = 0; first < taken.size();) {
        if (!taken[first].change) {
          ++first;
          continue;
        }
        std::size_t end = first + 1;
        while (end < taken.size() && (!taken[end].change || taken[end].path == taken[first].path)) ++end;
        writeToFile(taken, first, end);
        first = end;
      }
      const std::lock_guard lock(mutex);
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken.size()));
    }
    // Free to write to the suite again, as this thread then writes its queue itself.
    for (const Pending& each : taken)
      if (each.afterWrite) each.afterWrite();
  }

  // The changes of `taken[first, end)`, all for one file, written to it.
  void writeToFile(const std::deque<Pending>& taken, std::size_t first, std::size_t end) {
    const std::string& filePath = taken[first].path;
    Json updated;
    std::optional<std::string> text;
    std::optional<Json> read;
    FileIdentity written;
    {
      // Released before the values are taken: a write of another thread waits for the values
      // while it holds the suite's lock.
      std::error_code folderError;
      std::filesystem::create_directories(std::filesystem::path(filePath).parent_path(), folderError);
      const FileLock suiteLock(filePath + ".lock");
      text = identityOf(filePath).exists ? container::readFile(filePath) : std::optional<std::string>("{}");
      Json values = text ? Json::parse(*text, nullptr, false) : Json();
      if (text && !values.is_object()) {
        keepInvalidFile(filePath);
        values = Json::object();
      }
      if (text) read = values;
      updated = values;
      for (std::size_t index = first; index < end; ++index)
        if (taken[index].change) taken[index].change(updated);
      if (text && updated != values) {
        text = updated.dump();
        if (!container::writeFileAtomically(filePath, *text)) text.reset();
      }
      written = identityOf(filePath);
    }
    const std::lock_guard lock(mutex);
    if (!text) {
      defaultsLog().error("could not write suite file " + filePath + "; its last changes are lost");
      if (cachedPath != filePath) return;
      if (!read) {
        // The next read starts from the file as it is, with what is still pending on top.
        cachedIdentity = {};
        return;
      }
      // The file as it is, with the changes after the lost ones (the front of `pending` is `taken`).
      Json before = std::move(cachedValues);
      cachedValues = std::move(*read);
      cachedTextHash.reset();
      applyPending(end);
      if (cachedValues != before) ++revision;
      cachedIdentity = written;
      return;
    }
    if (cachedPath != filePath) return;
    // What the file holds now, another process's keys among them, and the changes after
    // these, once each: a change made off the main queue's work need not be one that
    // changes nothing when made again.
    Json before = std::move(cachedValues);
    cachedValues = std::move(updated);
    applyPending(end);
    if (cachedValues != before) ++revision;
    cachedTextHash = std::hash<std::string_view>{}(*text);
    cachedIdentity = written;
  }

  // Runs `work` once every change made so far is in its file: on the worker pool after the
  // write, or here when none waits.
  void afterWrites(std::function<void()> work) {
    {
      const std::lock_guard lock(mutex);
      if (!pending.empty()) {
        pending.push_back({.path = {}, .change = {}, .afterWrite = std::move(work)});
        postFlush();
        return;
      }
    }
    work();
  }
};

Defaults& Defaults::shared() {
  static Defaults suite(QUORVEL_APP_GROUP);
  return suite;
}

Defaults& Defaults::standard() {
  static Defaults suite("standard");
  return suite;
}

namespace {

// The container pointed at another folder (a test case's own, the home a program is told to
// use) has the process's suites read there at once, before the main queue's work uses them.
[[maybe_unused]] const bool suitesReadWhereTheContainerPoints = [] {
  container::whenPointedAt([] {
    Defaults::shared().load();
    Defaults::standard().load();
  });
  return true;
}();

}  // namespace

Defaults::Defaults(std::string suiteName) : impl(std::make_shared<Impl>()) { impl->suiteName = std::move(suiteName); }
Defaults::~Defaults() = default;

std::optional<std::string> Defaults::data(std::string_view key) const {
  std::lock_guard lock(impl->mutex);
  const Json* value = impl->stored(key, dataKind);
  if (!value || !value->is_string()) return std::nullopt;
  return base64::decode(value->get<std::string>());
}

std::optional<std::string> Defaults::string(std::string_view key) const {
  std::lock_guard lock(impl->mutex);
  const Json* value = impl->stored(key, stringKind);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

bool Defaults::boolean(std::string_view key) const { return optionalBoolean(key).value_or(false); }

std::optional<bool> Defaults::optionalBoolean(std::string_view key) const {
  std::lock_guard lock(impl->mutex);
  const Json* value = impl->stored(key, booleanKind);
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<double> Defaults::number(std::string_view key) const {
  std::lock_guard lock(impl->mutex);
  const Json* value = impl->stored(key, numberKind);
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<nlohmann::ordered_json> Defaults::dictionary(std::string_view key) const {
  std::lock_guard lock(impl->mutex);
  const Json* value = impl->stored(key, dictionaryKind);
  if (!value || !value->is_object()) return std::nullopt;
  return *value;
}

std::uint64_t Defaults::revision() const {
  std::lock_guard lock(impl->mutex);
  impl->refresh();
  return impl->revision;
}

void Defaults::setData(std::string_view key, std::string_view bytes) {
  impl->set(key, dataKind, base64::encode(bytes));
}

void Defaults::setString(std::string_view key, std::string_view text) { impl->set(key, stringKind, std::string(text)); }

void Defaults::setBoolean(std::string_view key, bool value) { impl->set(key, booleanKind, value); }

void Defaults::setNumber(std::string_view key, double value) { impl->set(key, numberKind, value); }

void Defaults::setDictionary(std::string_view key, const nlohmann::ordered_json& object) {
  impl->set(key, dictionaryKind, object.is_object() ? object : Json::object());
}

void Defaults::remove(std::string_view key) { impl->erase(key); }

void Defaults::afterWrites(std::function<void()> work) { impl->afterWrites(std::move(work)); }

void Defaults::waitUntilWritten() {
  const ScopedBlockingCall blocking("waiting for a defaults suite's writes");
  std::promise<void> written;
  std::future<void> landed = written.get_future();
  afterWrites([&written] { written.set_value(); });
  landed.wait();
}

void Defaults::modifyData(std::string_view key,
                          const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change) {
  std::function<void(Json&)> modify = [key = std::string(key), change](Json& all) {
    std::optional<std::string> stored;
    const auto entry = all.find(key);
    if (entry != all.end() && entry->is_object()) {
      const auto member = entry->find(dataKind);
      if (member != entry->end() && member->is_string()) stored = base64::decode(member->get<std::string>());
    }
    const std::optional<std::string> updated = change(stored);
    if (updated) all[key] = Json{{dataKind, base64::encode(*updated)}};
    else all.erase(key);
  };
  impl->write(std::move(modify));
}

Awaitable<void> Defaults::reread() {
  std::function<void()> read = [impl = impl] { impl->reread(); };
  co_await WorkerPool::shared().runVoid(std::move(read));
}

void Defaults::load() const {
  std::lock_guard lock(impl->mutex);
  impl->refresh();
}

std::vector<std::string> Defaults::keys() const {
  std::lock_guard lock(impl->mutex);
  std::vector<std::string> names;
  for (const auto& [key, value] : impl->values().items()) names.push_back(key);
  return names;
}

std::string Defaults::filePath() const {
  std::lock_guard lock(impl->mutex);
  return impl->path();
}

}  // namespace quorvel
