#include "platform/runtime/both.h"

#include <exception>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>

namespace quorvel {

Awaitable<void> both(Awaitable<void> first, Awaitable<void> second) {
  namespace asio = boost::asio;
  const auto executor = co_await asio::this_coro::executor;
  // Asio's own `&&` wraps two failures into one of its own type; the caller wants the
  // first failure as it was thrown (the other is then the cancellation it caused).
  auto [order, firstError, secondError] =
      co_await asio::experimental::make_parallel_group(asio::co_spawn(executor, std::move(first), asio::deferred),
                                                       asio::co_spawn(executor, std::move(second), asio::deferred))
          .async_wait(asio::experimental::wait_for_one_error(), asio::deferred);
  const std::exception_ptr errors[] = {firstError, secondError};
  for (const std::size_t index : order)
    if (errors[index]) std::rethrow_exception(errors[index]);
}

}  // namespace quorvel
