#include "platform/runtime/best_effort.h"

namespace quorvel {

Awaitable<void> bestEffort(Awaitable<void> work) {
  try {
    co_await std::move(work);
  } catch (...) {
    if (isCancellation(std::current_exception())) throw;
  }
}

}  // namespace quorvel
