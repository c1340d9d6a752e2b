#pragma once
// Writes of one store's files in the app-group folder, made on the worker pool (an atomic
// write of a photo syncs megabytes to the disk) in the order the store decided them
// (`LatestWrites`): whatever the store does on the main queue after its decision (removing
// the files) is never undone by an older write.
//
//   const std::uint64_t decision = files.decide();
//   co_await files.write({{"card-front.jpg", jpeg}}, decision);

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/awaitable.h"
#include "platform/runtime/latest_writes.h"

namespace quorvel {

class SharedFileWrites {
public:
  // A file's name in the folder and its data; none removes it.
  using File = std::pair<std::string, std::optional<std::string>>;

  // A new decision about the files. Waits only for a write under way, which is rare.
  std::uint64_t decide() { return order.decide(); }
  // Whether no decision came after `decision`.
  bool isLatest(std::uint64_t decision) const { return order.isLatest(decision); }
  // The files written on the worker pool, unless a decision came after `decision`.
  Awaitable<void> write(std::vector<File> files, std::uint64_t decision) const;
  // As `write`, handed over at once with no one to await it.
  void post(std::vector<File> files, std::uint64_t decision) const;

private:
  LatestWrites order{"writing a shared file"};
};

}  // namespace quorvel
