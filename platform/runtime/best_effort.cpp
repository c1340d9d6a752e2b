#include "platform/runtime/best_effort.h"

namespace quorvel {

Awaitable<void> bestEffort(Awaitable<void> work) {
  try {
    co_await std::move(work);
  } catch (...) {
    if (isCancellation(std::current_exception())) throw;
  }
}

Awaitable<bool> succeeded(Awaitable<void> work) {
  try {
    co_await std::move(work);
  } catch (...) {
    if (isCancellation(std::current_exception())) throw;
    co_return false;
  }
  co_return true;
}

}  // namespace quorvel
