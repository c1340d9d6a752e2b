#include "platform/ui/view/transaction.h"

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {
std::uint64_t generation = 0;
Animation latest;
}  // namespace

void Transaction::begin(const Animation& animation) {
  assertOnMainQueue();
  ++generation;
  latest = animation;
}

std::optional<Animation> Transaction::take(std::uint64_t& seenGeneration) {
  if (seenGeneration == generation) return std::nullopt;
  seenGeneration = generation;
  return latest;
}

}  // namespace quorvel
