/*
 * Sends one HTTP request over a fresh connection and returns the whole reply. The send method
 * parses the URL, sets a deadline on the shared clock, then runs lookup, connect, optional TLS
 * handshake, write and read in that order over one Exchange. The deadline ends a slow exchange by
 * closing it, so a timeout first shows up as a failed operation, and send works out the cause
 * afterwards. writeRequest and readResponse know nothing of deadlines and also suit a connection
 * that stays open.
 */
#include "platform/http/http_client.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "platform/http/endpoint.h"
#include "platform/http/system_error_mapping.h"
#include "platform/http/tls_verification.h"
#include "platform/http/transport_stream.h"
#include "platform/runtime/clock.h"

namespace quorvel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using asio::use_awaitable;

struct HttpClient::TlsContext {
  TlsContext() { tls::trustSystemStore(context.native_handle()); }
  ssl::context context{ssl::context::tls_client};
};

namespace {

// Small enough that progress moves visibly on slow uplinks, large enough to keep
// system calls few on fast ones.
constexpr std::size_t uploadChunkBytes = 64 * 1024;

// An empty POST, PUT or PATCH still counts, so it goes out with Content-Length: 0, while an empty
// GET or DELETE gets no length header.
bool carriesBody(const HttpRequest& request) {
  return !request.body.empty() || request.method == "POST" || request.method == "PUT" || request.method == "PATCH";
}

// One request's connection. The deadline holds it weakly and closes it when time runs
// out, which ends whatever operation is pending.
struct Exchange {
  explicit Exchange(const asio::any_io_executor& executor) : resolver(executor), stream(executor) {}

  // During the lookup there is no connection to close yet, so the resolver needs its own cancel;
  // closing the stream ends the later steps.
  void abort() {
    resolver.cancel();
    stream.close();
  }

  tcp::resolver resolver;
  TransportStream stream;
  bool timedOut = false;
};

Awaitable<HttpResponse> exchangeOver(Exchange& exchange, const Endpoint& endpoint, const HttpRequest& request,
                                     const UploadProgress& onProgress, ssl::context* tlsContext) {
  auto addresses = co_await exchange.resolver.async_resolve(endpoint.host, endpoint.port,
                                                            tcp::resolver::numeric_service, use_awaitable);
  co_await exchange.stream.tcp().async_connect(addresses, use_awaitable);
  if (endpoint.secure) co_await exchange.stream.startTls(*tlsContext, endpoint.host);
  co_await writeRequest(exchange.stream, endpoint, request, onProgress);
  co_return co_await readResponse(exchange.stream, request.maximumResponseBytes);
}

}  // namespace

// The header goes out as bytes, then the body in chunks as they stand: the header sets the length
// of any body. Beast's own writes compile a socket operation for each shape of buffers a message
// can take, which made this file one of the slowest to compile.
Awaitable<void> writeRequest(TransportStream& stream, const Endpoint& endpoint, const HttpRequest& request,
                             const UploadProgress& onProgress) {
  http::request<http::empty_body> message;
  message.method_string(request.method);
  message.target(endpoint.target);
  message.version(11);
  message.set(http::field::host, endpoint.hostHeader);
  for (const HttpHeader& header : request.headers) message.insert(header.name, header.value);
  // Runs after the caller's headers, so the body's real size replaces a Content-Length given among
  // them.
  if (carriesBody(request)) message.content_length(request.body.size());
  std::ostringstream header;
  header << message.base();
  // A named string, because asio::buffer only points at the bytes and they must last until the
  // write completes.
  const std::string headerBytes = std::move(header).str();
  co_await asio::async_write(stream, asio::buffer(headerBytes), use_awaitable);

  const std::uint64_t expected = request.body.size();
  std::uint64_t sent = 0;
  while (sent < expected) {
    // A body of 150000 bytes goes out as 65536, 65536 and 18928; an empty one skips the loop and
    // makes no progress call.
    const std::size_t length = std::min<std::uint64_t>(uploadChunkBytes, expected - sent);
    co_await asio::async_write(stream, asio::buffer(request.body.data() + sent, length), use_awaitable);
    sent += length;
    if (onProgress) onProgress(sent, expected);
  }
}

Awaitable<HttpResponse> readResponse(TransportStream& stream, std::size_t maximumBytes) {
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(maximumBytes);
  co_await http::async_read(stream, buffer, parser, use_awaitable);
  // The buffer dies with this call, so bytes of a following reply would be lost unless handed back
  // to the stream.
  if (buffer.size() > 0) stream.readFirst(beast::buffers_to_string(buffer.data()));
  auto& message = parser.get();
  HttpResponse response;
  response.status = static_cast<int>(message.result_int());
  for (const auto& field : message)
    response.headers.push_back({std::string(field.name_string()), std::string(field.value())});
  response.body = std::move(message.body());
  co_return response;
}

// Defined here, where TlsContext is complete, since unique_ptr can't delete a type that is only
// declared.
HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

Awaitable<HttpResponse> HttpClient::send(HttpRequest request, UploadProgress onProgress) {
  const Endpoint endpoint = parseEndpoint(request.url, "http", "https");
  // Made on the first https request and kept for later ones; a client used only for plain http
  // never makes one.
  if (endpoint.secure && !tls) tls = std::make_unique<TlsContext>();

  auto exchange = std::make_shared<Exchange>(co_await asio::this_coro::executor);
  ScheduledWork deadline =
      Clock::shared().schedule(request.timeoutSeconds, [weakExchange = std::weak_ptr<Exchange>(exchange)] {
        if (auto live = weakExchange.lock()) {
          live->timedOut = true;
          live->abort();
        }
      });

  std::optional<HttpResponse> response;
  // co_await isn't allowed inside a catch block, so the error is kept and judged after it, where
  // the cancellation state is awaited.
  boost::system::error_code failure;
  try {
    response = co_await exchangeOver(*exchange, endpoint, request, onProgress, tls ? &tls->context : nullptr);
  } catch (const boost::system::system_error& error) {
    failure = error.code();
  }
  deadline.cancel();
  // A complete reply wins even if a cancellation comes in just after it.
  if (response) co_return std::move(*response);

  const auto cancellation = co_await asio::this_coro::cancellation_state;
  // Cancellation and the deadline both end the pending operation with an error code that need not
  // name the cause, so they are checked before the code itself. If both happened, cancellation
  // wins.
  if (cancellation.cancelled() != asio::cancellation_type::none)
    throwCancelledTransportError("the request was cancelled");
  if (exchange->timedOut)
    throw TransportError(TransportErrorKind::timedOut,
                         "no complete reply within " + std::to_string(request.timeoutSeconds) + " s");
  if (failure == http::error::body_limit)
    throw TransportError(TransportErrorKind::other,
                         "the reply is larger than " + std::to_string(request.maximumResponseBytes) + " bytes");
  throw transportErrorFor(failure);
}

}  // namespace quorvel
