#pragma once
// Test support: points the app-group container ($QUORVEL_HOME) at a fresh temporary
// folder for the lifetime of the object, so tests never touch real data, and counts
// the notifications of observed values read inside a function.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/observation/observed.h"

namespace quorvel {

class TemporaryContainer {
public:
  TemporaryContainer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-model-test-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    ::setenv("QUORVEL_HOME", folder.c_str(), 1);
  }
  ~TemporaryContainer() {
    ::unsetenv("QUORVEL_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  TemporaryContainer(const TemporaryContainer&) = delete;
  TemporaryContainer& operator=(const TemporaryContainer&) = delete;

  const std::filesystem::path& path() const { return folder; }

private:
  std::filesystem::path folder;
};

// Counts how often the observed values that `read` reads notify their observers.
class NotificationCounter {
public:
  explicit NotificationCounter(const std::function<void()>& read) {
    TrackingScope scope;
    read();
    scope.end();
    subscriptions = scope.watch([this] { ++count; });
  }

  int count = 0;

private:
  std::vector<Subscription> subscriptions;
};

}  // namespace quorvel
