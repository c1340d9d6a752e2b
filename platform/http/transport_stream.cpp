#include "platform/http/transport_stream.h"

#include <algorithm>

#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include "platform/http/tls_verification.h"

namespace quorvel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;

namespace {

// The largest TLS record: more gathered for one write would only be copied again for the next.
constexpr std::size_t recordBytes = 16 * 1024;

// An erased handler as Beast and Asio's TCP and TLS operations take it. This Asio cannot post
// through an erased handler's own executor, so it completes on the stream's, on which the
// caller's operation runs too; its cancellation slot stays the caller's, so cancelling the
// caller's task still ends the operation under way.
template <class Handler>
struct OnStreamExecutor {
  using executor_type = asio::any_io_executor;
  using cancellation_slot_type = asio::cancellation_slot;

  executor_type get_executor() const noexcept { return executor; }
  cancellation_slot_type get_cancellation_slot() const noexcept {
    return asio::get_associated_cancellation_slot(handler);
  }

  template <class... Results>
  void operator()(Results... results) {
    std::move(handler)(results...);
  }

  Handler handler;
  executor_type executor;
};

template <class Handler>
OnStreamExecutor<Handler> onStreamExecutor(Handler handler, const asio::any_io_executor& executor) {
  return {std::move(handler), executor};
}

}  // namespace

struct TransportStream::Tls {
  Tls(beast::tcp_stream& plain, ssl::context& context) : stream(plain, context) {}
  ssl::stream<beast::tcp_stream&> stream;
};

TransportStream::TransportStream(const executor_type& executor) : plain(executor) {}

TransportStream::TransportStream(asio::ip::tcp::socket socket) : plain(std::move(socket)) {}

TransportStream::~TransportStream() = default;

TransportStream::executor_type TransportStream::get_executor() noexcept { return plain.get_executor(); }

beast::tcp_stream& TransportStream::tcp() { return plain; }

Awaitable<void> TransportStream::startTls(ssl::context& context, const std::string& host) {
  tls = std::make_unique<Tls>(plain, context);
  tls::requireHostName(tls->stream.native_handle(), host);
  co_await tls->stream.async_handshake(ssl::stream_base::client, asio::use_awaitable);
}

void TransportStream::close() { plain.close(); }

void TransportStream::readFirst(std::string bytes) { readAhead = std::move(bytes) + readAhead; }

void TransportStream::readSome(std::vector<asio::mutable_buffer> buffers, TransferHandler handler) {
  if (!readAhead.empty()) {
    const std::size_t taken = asio::buffer_copy(buffers, asio::buffer(readAhead));
    readAhead.erase(0, taken);
    // An operation never completes before its initiation returns.
    asio::post(get_executor(), [handler = std::move(handler), taken]() mutable {
      std::move(handler)(boost::system::error_code(), taken);
    });
    return;
  }
  auto completion = onStreamExecutor(std::move(handler), get_executor());
  if (tls) tls->stream.async_read_some(buffers, std::move(completion));
  else plain.async_read_some(buffers, std::move(completion));
}

void TransportStream::writeSome(std::vector<asio::const_buffer> buffers, TransferHandler handler) {
  auto completion = onStreamExecutor(std::move(handler), get_executor());
  if (!tls) {
    plain.async_write_some(buffers, std::move(completion));
    return;
  }
  if (buffers.size() == 1) {
    tls->stream.async_write_some(buffers.front(), std::move(completion));
    return;
  }
  gathered.clear();
  for (const asio::const_buffer& buffer : buffers) {
    const std::size_t taken = std::min(buffer.size(), recordBytes - gathered.size());
    gathered.append(static_cast<const char*>(buffer.data()), taken);
    if (gathered.size() == recordBytes) break;
  }
  tls->stream.async_write_some(asio::buffer(gathered), std::move(completion));
}

void TransportStream::teardown(beast::role_type role, TeardownHandler handler) {
  auto finish = onStreamExecutor(std::move(handler), get_executor());
  if (tls) beast::async_teardown(role, tls->stream, std::move(finish));
  else beast::async_teardown(role, plain, std::move(finish));
}

}  // namespace quorvel
