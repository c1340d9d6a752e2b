#pragma once
// Writes of one owner's files, made on the worker pool in the order the owner decided
// them. Each change of what the files should hold is a decision; a write of an earlier
// decision is dropped, and one already under way ends before a new decision is made, so
// whatever the owner does on the main queue after its decision is never undone by an
// older write. The write is a blocking call, named by the owner.
//
//   const std::uint64_t decision = writes.decide();
//   writes.post([file, text] { return container::writeFileAtomically(file, text); }, decision);
//   if (!co_await writes.write(std::move(writing), writes.decide())) throw NotStored();

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/runtime/awaitable.h"

namespace quorvel {

class LatestWrites {
public:
  // What the write is, in the blocking call's words ("writing the notification centre").
  explicit LatestWrites(const char* what) : what(what) {}

  // A new decision about the files. Waits only for a write under way, which is rare.
  std::uint64_t decide();
  // Whether no decision came after `decision`.
  bool isLatest(std::uint64_t decision) const { return order->latest.load() == decision; }
  // `write` run on the worker pool unless a decision came after `decision`: its answer, or
  // true when a newer decision replaced it.
  Awaitable<bool> write(std::function<bool()> write, std::uint64_t decision) const;
  // As `write`, handed over at once with no one to await it: what it answers is its own to report.
  void post(std::function<bool()> write, std::uint64_t decision) const;
  // As `write`, on the calling thread: for work off the main queue's (a start, a test).
  bool writeHere(std::function<bool()> write, std::uint64_t decision) const {
    return writing(std::move(write), decision)();
  }

private:
  std::function<bool()> writing(std::function<bool()> write, std::uint64_t decision) const;

  struct Order {
    std::mutex writing;
    std::atomic<std::uint64_t> latest = 0;
  };
  const char* what;
  // Shared with the writes under way, which may outlive the owner.
  std::shared_ptr<Order> order = std::make_shared<Order>();
};

}  // namespace quorvel
