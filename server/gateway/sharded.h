#pragma once
// State that requests on every thread share, split by key into shards that
// each have a lock of their own: requests about different keys seldom wait
// for one another, and everything about one key lives in one shard, so it is
// decided under one lock.
//
//   Sharded<std::unordered_map<std::string, int>> counts;
//   counts.with(key, [&](auto& shard) { ++shard[key]; });
//   counts.forEach([&](auto& shard) { total += shard.size(); });

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>

namespace quorvel::server {

template <typename Shard, size_t count = 16>
class Sharded {
public:
  static constexpr size_t shards = count;

  // Runs `work` on the key's shard, under its lock; `work` must not wait for anything.
  template <typename Work>
  decltype(auto) with(std::string_view key, Work&& work) {
    Slot& slot = slots[std::hash<std::string_view>{}(key) % count];
    const std::lock_guard lock(slot.lock);
    return std::forward<Work>(work)(slot.shard);
  }

  // Runs `work` on each shard in turn, each under its own lock.
  template <typename Work>
  void forEach(Work&& work) {
    for (Slot& slot : slots) {
      const std::lock_guard lock(slot.lock);
      work(slot.shard);
    }
  }

private:
  // A cache line each, so that threads working on neighbouring shards do not slow each other.
  struct alignas(64) Slot {
    std::mutex lock;
    Shard shard;
  };
  std::array<Slot, count> slots;
};

}  // namespace quorvel::server
