/*
 * Wraps Beast's WebSocket stream behind a pointer, so the template is instantiated here and the
 * header names no WebSocket type of Beast. Time-outs and decorators are set before `accept` or
 * `handshake`, which opens the connection for reads and writes. The awaited operations go through
 * `redirect_error`, so a failure ends up in `error` instead of being thrown.
 */
#include "platform/websocket/websocket_stream.h"

#include <utility>

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket.hpp>

namespace quorvel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

struct WebSocketStream::Impl {
  // Hands the executor or the accepted socket on to the transport layer inside the stream.
  template <class Transport>
  explicit Impl(Transport&& transport) : stream(std::forward<Transport>(transport)) {}

  websocket::stream<TransportStream> stream;
};

WebSocketStream::WebSocketStream(const TransportStream::executor_type& executor)
    : impl(std::make_unique<Impl>(executor)) {}

WebSocketStream::WebSocketStream(asio::ip::tcp::socket socket) : impl(std::make_unique<Impl>(std::move(socket))) {}

// Defined here because `unique_ptr` needs the complete `Impl` to delete it.
WebSocketStream::~WebSocketStream() = default;

TransportStream& WebSocketStream::transport() { return impl->stream.next_layer(); }

void WebSocketStream::useServerTimeouts() {
  impl->stream.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
}

void WebSocketStream::limitMessages(std::size_t bytes) { impl->stream.read_message_max(bytes); }

// A message of 10,000 bytes leaves as one frame instead of three.
void WebSocketStream::writeMessagesWhole() { impl->stream.auto_fragment(false); }

void WebSocketStream::decorateAnswer(std::function<void(ServerResponse&)> decorate) {
  impl->stream.set_option(websocket::stream_base::decorator(std::move(decorate)));
}

Awaitable<void> WebSocketStream::accept(const ServerRequest& request, boost::system::error_code& error) {
  co_await impl->stream.async_accept(request, asio::redirect_error(asio::use_awaitable, error));
}

Awaitable<void> WebSocketStream::handshake(const std::string& host, const std::string& target,
                                           const std::vector<HttpHeader>& headers, boost::system::error_code& error) {
  // The stream keeps the decorator after this call, so the headers are copied into it. `insert`
  // keeps repeated names: two headers of one name both go out.
  impl->stream.set_option(websocket::stream_base::decorator([headers](websocket::request_type& request) {
    for (const HttpHeader& header : headers) request.insert(header.name, header.value);
  }));
  co_await impl->stream.async_handshake(host, target, asio::redirect_error(asio::use_awaitable, error));
}

// Appends to `buffer`, so the caller consumes one message before reading the next.
Awaitable<void> WebSocketStream::read(beast::flat_buffer& buffer, boost::system::error_code& error) {
  co_await impl->stream.async_read(buffer, asio::redirect_error(asio::use_awaitable, error));
}

Awaitable<void> WebSocketStream::readSome(beast::flat_buffer& buffer, std::size_t limit,
                                          boost::system::error_code& error) {
  co_await impl->stream.async_read_some(buffer, limit, asio::redirect_error(asio::use_awaitable, error));
}

bool WebSocketStream::messageDone() const { return impl->stream.is_message_done(); }

bool WebSocketStream::gotText() const { return impl->stream.got_text(); }

bool WebSocketStream::gotBinary() const { return impl->stream.got_binary(); }

Awaitable<void> WebSocketStream::writeText(asio::const_buffer text, boost::system::error_code& error) {
  // The type is fixed when a message's first frame goes out, so it is set before the write. The
  // bytes behind `text` must live until the write ends.
  impl->stream.text(true);
  co_await impl->stream.async_write(text, asio::redirect_error(asio::use_awaitable, error));
}

// Sends the close frame and waits for the peer's; messages that arrive meanwhile are dropped.
Awaitable<void> WebSocketStream::close(boost::system::error_code& error) {
  co_await impl->stream.async_close(websocket::close_code::normal, asio::redirect_error(asio::use_awaitable, error));
}

}  // namespace quorvel
