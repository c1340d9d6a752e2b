#include "platform/container/testing/temporary_container.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/container/container.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

TemporaryContainer::TemporaryContainer() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-model-test-XXXXXX").string();
  folder = ::mkdtemp(pattern.data());
  container::pointAt(folder);
}

TemporaryContainer::~TemporaryContainer() {
  // A save the test made lands first, rather than make the folder again once it is gone.
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
  // And what that work handed back to the main queue (the reload a save asks for), so it
  // reaches this test's clock or none, not the next test's.
  MainQueue::shared().runReady();
  ::unsetenv("QUORVEL_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace quorvel
