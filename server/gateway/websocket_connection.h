#pragma once
// A server-side WebSocket the realtime service talks through, text frames only.
// Sends are queued and written in order; `send`, `open` and `close` may be
// called from any thread.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>

namespace quorvel::server {

class WebSocketConnection {
public:
  virtual ~WebSocketConnection() = default;
  // The next text message, or nothing once the peer has gone.
  virtual boost::asio::awaitable<std::optional<std::string>> receive() = 0;
  virtual void send(std::string text) = 0;
  // False once the connection was cut off or has ended: what is sent from then on is dropped, so
  // senders need not even write it.
  virtual bool open() const = 0;
  virtual void close() = 0;
  // The loop the connection lives on: what runs there meets its frames in the order they come.
  virtual boost::asio::any_io_executor executor() const = 0;
};

}  // namespace quorvel::server
