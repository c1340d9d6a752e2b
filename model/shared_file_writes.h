#pragma once
// Writes of one store's files in the app-group folder, made on the worker pool (an atomic
// write of a photo syncs megabytes to the disk) in the order the store decided them. Each
// change of what the files should hold is a decision; a write of an earlier decision is
// dropped, and one already under way ends before a new decision is made, so whatever the
// store does on the main queue after its decision (removing the files) is never undone by
// an older write.
//
//   const std::uint64_t decision = files.decide();
//   co_await files.write({{"card-front.jpg", jpeg}}, decision);

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/awaitable.h"

namespace quorvel {

class SharedFileWrites {
public:
  // A file's name in the folder and its data; none removes it.
  using File = std::pair<std::string, std::optional<std::string>>;

  // A new decision about the files. Waits only for a write under way, which is rare.
  std::uint64_t decide();
  // Whether no decision came after `decision`.
  bool isLatest(std::uint64_t decision) const { return order->latest.load() == decision; }
  // The files written on the worker pool, unless a decision came after `decision`.
  Awaitable<void> write(std::vector<File> files, std::uint64_t decision) const;
  // As `write`, handed over at once with no one to await it.
  void post(std::vector<File> files, std::uint64_t decision) const;

private:
  std::function<void()> writing(std::vector<File> files, std::uint64_t decision) const;

  struct Order {
    std::mutex writing;
    std::atomic<std::uint64_t> latest = 0;
  };
  // Shared with the writes under way, which may outlive the store.
  std::shared_ptr<Order> order = std::make_shared<Order>();
};

}  // namespace quorvel
