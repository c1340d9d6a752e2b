#pragma once
// The coroutine type of every asynchronous operation, so callers need no Asio header.

#include <boost/asio/awaitable.hpp>

namespace quorvel {

template <class T = void>
using Awaitable = boost::asio::awaitable<T>;

}  // namespace quorvel
