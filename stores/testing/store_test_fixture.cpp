#include "stores/testing/store_test_fixture.h"

#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

void StoreTest::awaitWorkerPool() {
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
}

std::optional<nlohmann::ordered_json> StoreTest::stored(std::string_view key) {
  awaitWorkerPool();
  const std::optional<std::string> bytes = sharedDefaults().data(key);
  if (!bytes) return std::nullopt;
  return nlohmann::ordered_json::parse(*bytes);
}

void StoreTest::store(std::string_view key, std::string_view jsonText) { sharedDefaults().setData(key, jsonText); }

}  // namespace quorvel
