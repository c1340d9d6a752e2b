/*
 * Keeps the latest animation and a generation number that begin() raises; take() gives the
 * animation to a caller whose own number differs, then moves that number on. Of several begins
 * between two takes, only the last is seen.
 */
#include "platform/ui/view/transaction.h"

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {
std::uint64_t generation = 0;
Animation latest;
Animation beforeLatest;
}  // namespace

void Transaction::begin(const Animation& animation) {
  assertOnMainQueue();
  ++generation;
  beforeLatest = latest;
  latest = animation;
}

// Just one earlier animation is kept, so this can undo the latest begin() and no more.
void Transaction::withdraw() {
  assertOnMainQueue();
  --generation;
  latest = beforeLatest;
}

std::optional<Animation> Transaction::take(std::uint64_t& seenGeneration) {
  if (seenGeneration == generation) return std::nullopt;
  seenGeneration = generation;
  return latest;
}

}  // namespace quorvel
