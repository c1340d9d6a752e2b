#pragma once
// A client connection's bytes, over TCP or over TLS on TCP, behind one stream type. The
// HTTP and WebSocket code above it is compiled once instead of once for each, and the
// TCP and TLS operations below it once for all their callers: each read and write hands
// over its buffers and its completion handler type-erased. Beast and Asio compose their
// operations from `async_read_some` and `async_write_some`, which is all this offers.
//
//   TransportStream stream(executor);
//   co_await stream.tcp().async_connect(addresses, use_awaitable);
//   if (secure) co_await stream.startTls(context, host);
//   co_await asio::async_write(stream, asio::buffer(bytes), use_awaitable);

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "platform/runtime/awaitable.h"

namespace boost::asio::ssl {
class context;
}

namespace quorvel {

class TransportStream {
public:
  using executor_type = boost::asio::any_io_executor;
  using TransferHandler = boost::asio::any_completion_handler<void(boost::system::error_code, std::size_t)>;
  using TeardownHandler = boost::asio::any_completion_handler<void(boost::system::error_code)>;

  explicit TransportStream(const executor_type& executor);
  // A connection a server accepted, on the socket's executor.
  explicit TransportStream(boost::asio::ip::tcp::socket socket);
  ~TransportStream();
  TransportStream(const TransportStream&) = delete;
  TransportStream& operator=(const TransportStream&) = delete;

  executor_type get_executor() noexcept;
  // The TCP connection under everything: connect it before `startTls`.
  boost::beast::tcp_stream& tcp();
  // Puts TLS on the connected TCP stream, requiring a certificate that names `host`, and
  // completes the TLS handshake.
  Awaitable<void> startTls(boost::asio::ssl::context& context, const std::string& host);
  // Closes the TCP connection, which ends whatever operation is pending.
  void close();
  // Bytes already taken from the connection that belong to what is read next (a server reads a
  // request's headers in larger pieces than the headers): they are read before the connection's.
  void readFirst(std::string bytes);

  template <class MutableBuffers, class Token>
  auto async_read_some(const MutableBuffers& buffers, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this](auto handler, const MutableBuffers& buffers) {
          readSome(std::vector<boost::asio::mutable_buffer>(boost::asio::buffer_sequence_begin(buffers),
                                                            boost::asio::buffer_sequence_end(buffers)),
                   TransferHandler(std::move(handler)));
        },
        token, buffers);
  }

  template <class ConstBuffers, class Token>
  auto async_write_some(const ConstBuffers& buffers, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this](auto handler, const ConstBuffers& buffers) {
          writeSome(std::vector<boost::asio::const_buffer>(boost::asio::buffer_sequence_begin(buffers),
                                                           boost::asio::buffer_sequence_end(buffers)),
                    TransferHandler(std::move(handler)));
        },
        token, buffers);
  }

  // The WebSocket closing handshake's last step: TLS's own close, then the TCP connection's.
  void teardown(boost::beast::role_type role, TeardownHandler handler);

private:
  void readSome(std::vector<boost::asio::mutable_buffer> buffers, TransferHandler handler);
  void writeSome(std::vector<boost::asio::const_buffer> buffers, TransferHandler handler);

  struct Tls;
  boost::beast::tcp_stream plain;
  std::unique_ptr<Tls> tls;
  // A TLS write goes out as one record: its buffers are gathered here first.
  std::string gathered;
  std::string readAhead;
};

// Found by Beast, through the argument's namespace: how a WebSocket ends its connection, at
// the end of the closing handshake and when it fails.
inline void beast_close_socket(TransportStream& stream) { stream.close(); }

template <class Handler>
void async_teardown(boost::beast::role_type role, TransportStream& stream, Handler&& handler) {
  stream.teardown(role, TransportStream::TeardownHandler(std::forward<Handler>(handler)));
}

}  // namespace quorvel
