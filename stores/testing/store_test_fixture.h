#pragma once
// Test support for the stores: a fresh app-group container and a manual clock per
// test, and access to the raw stored JSON, so tests compare against fixtures written
// by hand rather than against the code under test.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/date.h"
#include "platform/foundation/json.h"
#include "platform/runtime/clock.h"

namespace quorvel {

// Monday 2025-03-10 12:00 in Berlin (11:00 UTC).
inline constexpr Date testNow = Date::fromUnixSeconds(1741604400);

class StoreTest : public ::testing::Test {
protected:
  // The stored value parsed, or none when the key is absent, as the suite's file holds it
  // (what the widget process reads) once the saves handed to the worker pool have landed.
  static std::optional<nlohmann::ordered_json> stored(std::string_view key);
  // The same for a value of any kind: its entry in the file, `{"string": "dark"}`.
  static std::optional<nlohmann::ordered_json> storedEntry(std::string_view key);
  // Waits for the saves and other work handed to the worker pool.
  static void awaitWorkerPool();
  static void store(std::string_view key, std::string_view jsonText);

  TemporaryContainer container;
  ScopedManualClock clock{testNow};
};

}  // namespace quorvel
