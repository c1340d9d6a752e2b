#pragma once
// Saves of one store's record under its key of the shared suite, made on the worker pool
// (each save rewrites the suite's file) in the order the store made them: a save that a
// newer one overtook before it ran is dropped, so the newest always stays. The main queue
// only encodes the value; it never waits for a save. The widgets' reload is asked for
// once a save has landed.
//
//   SharedRecordSaves record{"quorvel.card.v1"};
//   record.save(Meta{true, details});

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "model/shared_storage.h"

namespace quorvel {

class SharedRecordSaves {
public:
  explicit SharedRecordSaves(std::string key) : key(std::move(key)) {}

  // Does nothing for a value that cannot be encoded: the stored one stays as it was.
  template <class Value>
  void save(const Value& value) {
    if (std::optional<std::string> bytes = storedBytes(value)) saveBytes(std::move(*bytes));
  }

private:
  void saveBytes(std::string bytes);

  struct Order {
    std::mutex saving;
    std::atomic<std::uint64_t> latest = 0;
  };
  std::string key;
  // Shared with the saves under way, which may outlive the store.
  std::shared_ptr<Order> order = std::make_shared<Order>();
};

}  // namespace quorvel
