#pragma once
// The planner and exam changes each account made on this device that the backend has
// not taken yet, oldest first: one JSON file per account in the container's "Outbox"
// folder, replaced atomically on every change, so a change written here survives a
// crash, a restart and a sign-out (it waits with its account until that account is
// signed in again). The folder is chosen when the outbox is made and stays outside the
// app's own folder, which the local reset wipes. Every account's file is read when the
// outbox is made, at the app's start; a change made in the main queue's work is written on
// the worker pool, in the order made. Main queue only.
//
//   WriteOutbox outbox(container::appGroupContainer() / "Outbox");
//   if (outbox.append(account, change).durability == WriteOutbox::Durability::inMemoryOnly) tellTheStudent();
//   while (const auto next = outbox.first(account, WriteQueueKind::schedule)) { send; outbox.remove(account,
//   next->sequence); }

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/planner_change.h"
#include "platform/runtime/latest_writes.h"

namespace quorvel {

class WriteOutbox final {
public:
  struct Entry {
    std::int64_t sequence = 0;
    PlannerChange change;
  };
  // Whether the device's storage holds the outbox as it now is. A change kept only in
  // memory still goes up while the app runs, but is gone after a restart. One made in the
  // main queue's work is being written on the worker pool, which tells when it cannot be.
  enum class Durability { stored, inMemoryOnly, writing };
  struct Appended {
    std::int64_t sequence = 0;
    Durability durability = Durability::stored;
  };

  // Reads every account's waiting changes in `folder`.
  explicit WriteOutbox(std::filesystem::path folder);
  WriteOutbox(const WriteOutbox&) = delete;
  WriteOutbox& operator=(const WriteOutbox&) = delete;

  // The account's waiting changes of both queues, oldest first.
  const std::vector<Entry>& entries(const std::string& account);
  std::optional<Entry> first(const std::string& account, WriteQueueKind queue);
  // `notStored` runs on the main queue, once, when the change was handed to the worker pool
  // (`Durability::writing`) and could not be written there: by its own write, or by a newer
  // one that replaced it while the change was still waiting.
  Appended append(const std::string& account, PlannerChange change, std::function<void()> notStored = {});
  // The backend took the change, or refused it for good.
  Durability remove(const std::string& account, std::int64_t sequence);
  // The account is gone: its waiting changes and its file with it.
  void forget(const std::string& account);

  std::filesystem::path fileOf(const std::string& account) const;

private:
  // Who to tell when a change handed to the worker pool could not be written; shared with
  // the writes that carry it, the first of which to end settles it.
  struct Unsaved {
    std::function<void()> notStored;
    std::atomic<bool> settled = false;
  };
  struct Pending {
    std::int64_t nextSequence = 1;
    std::vector<Entry> entries;
    // By sequence: the changes handed to the worker pool not yet known to be written.
    std::map<std::int64_t, std::shared_ptr<Unsaved>> unsaved;
  };
  Pending& pendingOf(const std::string& account);
  void read(const std::string& account);
  Durability store(const std::string& account, Pending& pending);
  // Writes `write` in the account's order of writes: on the worker pool in the main queue's
  // work (answering none), else at once (answering whether it was written).
  std::optional<bool> inOrder(const std::string& account, std::function<bool()> write);

  std::filesystem::path folder;
  std::map<std::string, Pending> accounts;
  std::map<std::string, LatestWrites> writes;
};

}  // namespace quorvel
