#pragma once
// Runs two awaitables at once and gives both results, so that code above the platform
// needs no Asio operators:
//
//   auto [classes, plan] = co_await both(auth.fetchClasses(), auth.fetchPlan());
//
// When either fails, the other is cancelled and the first failure is thrown; cancelling
// the awaiting task cancels both.

#include <optional>
#include <utility>

#include "platform/runtime/awaitable.h"

namespace quorvel {

Awaitable<void> both(Awaitable<void> first, Awaitable<void> second);

namespace detail {

template <class Result>
Awaitable<void> storeInto(Awaitable<Result> work, std::optional<Result>& result) {
  result.emplace(co_await std::move(work));
}

}  // namespace detail

template <class First, class Second>
Awaitable<std::pair<First, Second>> both(Awaitable<First> first, Awaitable<Second> second) {
  std::optional<First> firstResult;
  std::optional<Second> secondResult;
  co_await both(detail::storeInto(std::move(first), firstResult), detail::storeInto(std::move(second), secondResult));
  co_return std::pair<First, Second>{std::move(*firstResult), std::move(*secondResult)};
}

}  // namespace quorvel
