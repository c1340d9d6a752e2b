/*
 * Reads a test's saved values straight from the defaults file, not through a store, and puts raw
 * JSON text in. The reads build on one another: stored unwraps what storedEntry finds, and
 * storedEntry first waits for the worker pool, since a save still in flight would not be in the
 * file yet.
 */
#include "stores/testing/store_test_fixture.h"

#include "platform/container/container.h"
#include "platform/foundation/base64.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

void StoreTest::awaitWorkerPool() {
  runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
}

std::optional<nlohmann::ordered_json> StoreTest::storedEntry(std::string_view key) {
  awaitWorkerPool();
  const std::optional<std::string> text = container::readFile(sharedDefaults().filePath());
  if (!text) return std::nullopt;
  // Malformed JSON makes parse throw, so a damaged file fails the test instead of looking like an
  // absent key.
  const nlohmann::ordered_json suite = nlohmann::ordered_json::parse(*text);
  const auto entry = suite.find(std::string(key));
  if (entry == suite.end()) return std::nullopt;
  return *entry;
}

std::optional<nlohmann::ordered_json> StoreTest::stored(std::string_view key) {
  const std::optional<nlohmann::ordered_json> entry = storedEntry(key);
  // An entry of another kind, such as {"string": "dark"}, gives none here although storedEntry
  // finds it.
  if (!entry || !entry->contains("data")) return std::nullopt;
  return nlohmann::ordered_json::parse(base64::decode(entry->at("data").get<std::string>()).value());
}

void StoreTest::store(std::string_view key, std::string_view jsonText) { sharedDefaults().setData(key, jsonText); }

}  // namespace quorvel
