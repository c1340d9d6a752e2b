#pragma once
// A WebSocket over the one stream type, on either end of a connection, its operations compiled
// here once for the app's client, the page host and the gateway: Beast's WebSocket is a
// template that made each of their sources one of the heaviest compiles of the build. Each
// operation reports its failure in `error`; a cancelled task ends the operation under way.
//
//   WebSocketStream socket(std::move(accepted));
//   socket.useServerTimeouts();
//   co_await socket.accept(request, error);
//   while (!error) { co_await socket.read(message, error); ... }

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/system/error_code.hpp>

#include "platform/http/http_request.h"
#include "platform/http/server_messages.h"
#include "platform/http/transport_stream.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class WebSocketStream {
public:
  // A client's connection, not connected yet: connect `transport()`, then `handshake`.
  explicit WebSocketStream(const TransportStream::executor_type& executor);
  // A connection a server accepted: `accept` the upgrade request it read.
  explicit WebSocketStream(boost::asio::ip::tcp::socket socket);
  ~WebSocketStream();
  WebSocketStream(const WebSocketStream&) = delete;
  WebSocketStream& operator=(const WebSocketStream&) = delete;

  TransportStream& transport();

  // Beast's suggested time-outs for a server: the handshake within 30 s, and a ping after
  // the peer has been silent a while, with the connection closed when no answer comes.
  void useServerTimeouts();
  // The largest message read; 0 for no limit.
  void limitMessages(std::size_t bytes);
  // A message goes out as one frame, however large, instead of in pieces of 4 KB.
  void writeMessagesWhole();
  // Headers added to the server's answer to the upgrade request.
  void decorateAnswer(std::function<void(ServerResponse&)> decorate);

  Awaitable<void> accept(const ServerRequest& request, boost::system::error_code& error);
  // The opening handshake of a client, with `headers` added to its request.
  Awaitable<void> handshake(const std::string& host, const std::string& target, const std::vector<HttpHeader>& headers,
                            boost::system::error_code& error);

  // A whole message into `buffer`.
  Awaitable<void> read(boost::beast::flat_buffer& buffer, boost::system::error_code& error);
  // Up to `limit` bytes of the message under way into `buffer`; `messageDone` then says
  // whether it has ended.
  Awaitable<void> readSome(boost::beast::flat_buffer& buffer, std::size_t limit, boost::system::error_code& error);
  bool messageDone() const;
  // Of the message read last.
  bool gotText() const;
  bool gotBinary() const;

  // One text message.
  Awaitable<void> writeText(boost::asio::const_buffer text, boost::system::error_code& error);
  // The closing handshake, with the normal close code.
  Awaitable<void> close(boost::system::error_code& error);

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace quorvel
