/*
 * Turns a list of files into one job that writes or removes them in list order, and hands it with
 * its decision number to the shared ordering, awaited or not.
 */
#include "model/shared_file_writes.h"

#include <functional>

#include "model/shared_storage.h"

namespace quorvel {

namespace {

// The job owns the names and data, since it can run after the caller has returned.
std::function<bool()> writingAll(std::vector<SharedFileWrites::File> files) {
  return [files = std::move(files)] {
    for (const auto& [name, data] : files) writeSharedFile(data, name);
    return true;
  };
}

}  // namespace

Awaitable<void> SharedFileWrites::write(std::vector<File> files, std::uint64_t decision) const {
  std::function<bool()> writing = writingAll(std::move(files));
  co_await order.write(std::move(writing), decision);
}

void SharedFileWrites::post(std::vector<File> files, std::uint64_t decision) const {
  order.post(writingAll(std::move(files)), decision);
}

}  // namespace quorvel
