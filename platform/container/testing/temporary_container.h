#pragma once
// Test support: points the app-group container ($QUORVEL_HOME) at a fresh temporary
// folder for the lifetime of the object, so tests never touch real data. The process's
// defaults suites are read there at once, as a program reads them as it starts. It ends
// once the work handed to the worker pool has, which may still write to it, and the main
// queue has run what that work handed back to it.
//
//   TemporaryContainer container;
//   container::appGroupContainer();   // container.path()

#include <filesystem>

namespace quorvel {

class TemporaryContainer {
public:
  TemporaryContainer();
  ~TemporaryContainer();
  TemporaryContainer(const TemporaryContainer&) = delete;
  TemporaryContainer& operator=(const TemporaryContainer&) = delete;

  const std::filesystem::path& path() const { return folder; }

private:
  std::filesystem::path folder;
};

}  // namespace quorvel
