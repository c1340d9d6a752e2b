/*
 * Opens a WebSocket over plain TCP or TLS and then carries text messages over it, as coroutines on
 * the caller's executor. `connect` parses the URL, arms a deadline and runs `open`, which
 * resolves, connects, starts TLS if the URL asks for it and performs the handshake. The finished
 * channel then moves into the connection object, whose methods forward to it. The channel's `open`
 * flag decides whether later calls touch the stream at all, and Boost error codes become
 * `TransportError` on the way out.
 */
#include "platform/websocket/websocket_connection.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/error.hpp>

#include "platform/http/endpoint.h"
#include "platform/http/system_error_mapping.h"
#include "platform/http/tls_verification.h"
#include "platform/http/transport_stream.h"
#include "platform/runtime/clock.h"
#include "platform/websocket/websocket_stream.h"

namespace quorvel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using asio::use_awaitable;

namespace {

bool isCancelled(const asio::cancellation_state& state) { return state.cancelled() != asio::cancellation_type::none; }

// Turns a failed operation into the error the caller sees: cancellation first, since
// an aborted operation reports itself no differently.
[[noreturn]] void throwFailure(const boost::system::error_code& error, const asio::cancellation_state& state) {
  if (isCancelled(state)) throwCancelledTransportError("the connection was cancelled");
  throw transportErrorFor(error);
}

// Each secure connection reads the system store when it opens, so a changed store applies
// to the next connection; connections are few and long-lived.
struct VerifiedContext {
  // The body runs after `context` is initialised, although that member is declared below it.
  VerifiedContext() { tls::trustSystemStore(context.native_handle()); }
  ssl::context context{ssl::context::tls_client};
};

}  // namespace

// An open connection, whether TLS carries it or not.
struct WebSocketConnection::Channel {
  explicit Channel(const asio::any_io_executor& executor) : stream(executor) {}

  // `text` is taken by value so that it lives in the coroutine's frame: the buffer only points at
  // it, and the write may suspend. A failed write leaves `open` set.
  Awaitable<void> sendText(std::string text) {
    if (!open) throw TransportError(TransportErrorKind::other, "the WebSocket is closed");
    boost::system::error_code error;
    co_await stream.writeText(asio::buffer(text), error);
    if (error) throwFailure(error, co_await asio::this_coro::cancellation_state);
  }

  // Loops because a message that is not text is read and dropped. A close by the peer and a failed
  // read both clear `open`, so a later call returns none at once instead of reading again.
  Awaitable<std::optional<std::string>> receiveText() {
    while (open) {
      beast::flat_buffer message;
      boost::system::error_code error;
      co_await stream.read(message, error);
      if (error == websocket::error::closed) {
        open = false;
        break;
      }
      if (error) {
        open = false;
        throwFailure(error, co_await asio::this_coro::cancellation_state);
      }
      if (stream.gotText()) co_return beast::buffers_to_string(message.data());
    }
    co_return std::nullopt;
  }

  Awaitable<void> close() {
    if (!open) co_return;
    // Cleared before the await, so a send or a second close that starts during the closing
    // handshake does not reach the stream.
    open = false;
    boost::system::error_code error;
    co_await stream.close(error);
    if (error && error != websocket::error::closed && error != asio::error::operation_aborted)
      throwFailure(error, co_await asio::this_coro::cancellation_state);
  }

  // Made before the stream, which uses it, and gone after it.
  std::unique_ptr<VerifiedContext> tlsContext;
  WebSocketStream stream;
  bool open = true;
};

namespace {

struct PendingConnection {
  std::unique_ptr<WebSocketConnection::Channel> channel;
  bool timedOut = false;
};

Awaitable<void> open(PendingConnection& pending, const Endpoint& endpoint, const std::vector<HttpHeader>& headers) {
  auto executor = co_await asio::this_coro::executor;
  tcp::resolver resolver(executor);
  auto addresses =
      co_await resolver.async_resolve(endpoint.host, endpoint.port, tcp::resolver::numeric_service, use_awaitable);
  // Stored in `pending` before connecting, so that the deadline in `connect` can reach the
  // transport and close it under a running step.
  pending.channel = std::make_unique<WebSocketConnection::Channel>(executor);
  auto& stream = pending.channel->stream;
  co_await stream.transport().tcp().async_connect(addresses, use_awaitable);
  if (endpoint.secure) {
    // The channel owns the context because the TLS stream goes on using it after this coroutine
    // ends.
    pending.channel->tlsContext = std::make_unique<VerifiedContext>();
    co_await stream.transport().startTls(pending.channel->tlsContext->context, endpoint.host);
  }
  boost::system::error_code error;
  co_await stream.handshake(endpoint.hostHeader, endpoint.target, headers, error);
  // Thrown so that a failed handshake reaches the same catch in `connect` as the failures of the
  // earlier steps.
  if (error) throw boost::system::system_error(error);
}

}  // namespace

WebSocketConnection::WebSocketConnection(std::unique_ptr<Channel> channel) : channel(std::move(channel)) {}
// Defined here, where `Channel` is complete, as `unique_ptr` needs in order to delete it.
WebSocketConnection::~WebSocketConnection() = default;

Awaitable<std::unique_ptr<WebSocketConnection>> WebSocketConnection::connect(std::string url,
                                                                             std::vector<HttpHeader> headers,
                                                                             double timeoutSeconds) {
  const Endpoint endpoint = parseEndpoint(url, "ws", "wss");
  auto pending = std::make_shared<PendingConnection>();
  // Closing the transport makes the awaited step fail, and `timedOut` tells that failure from
  // others. The weak pointer keeps the timer from prolonging the attempt's life.
  ScheduledWork deadline = Clock::shared().schedule(timeoutSeconds, [weakPending = std::weak_ptr(pending)] {
    if (auto live = weakPending.lock(); live && live->channel) {
      live->timedOut = true;
      live->channel->stream.transport().close();
    }
  });
  boost::system::error_code failure;
  try {
    co_await open(*pending, endpoint, headers);
  } catch (const boost::system::system_error& error) {
    // Only the code is kept, because C++ allows no `co_await` inside a handler and the
    // cancellation state has to be awaited below.
    failure = error.code();
  }
  deadline.cancel();
  if (!failure) co_return std::make_unique<WebSocketConnection>(std::move(pending->channel));
  if (isCancelled(co_await asio::this_coro::cancellation_state))
    throwCancelledTransportError("the connection was cancelled");
  if (pending->timedOut)
    throw TransportError(TransportErrorKind::timedOut,
                         "no WebSocket handshake within " + std::to_string(timeoutSeconds) + " s");
  throw transportErrorFor(failure);
}

Awaitable<void> WebSocketConnection::sendText(std::string text) { co_await channel->sendText(std::move(text)); }

Awaitable<std::optional<std::string>> WebSocketConnection::receiveText() { co_return co_await channel->receiveText(); }

Awaitable<void> WebSocketConnection::close() { co_await channel->close(); }

// Reports the local flag, so a close by the peer shows only after `receiveText` has met it.
bool WebSocketConnection::isOpen() const { return channel->open; }

}  // namespace quorvel
