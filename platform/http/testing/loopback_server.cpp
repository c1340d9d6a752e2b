/*
 * Serves HTTP, WebSocket and their TLS forms to tests with blocking calls, one thread for each
 * connection. The accept thread registers each socket and starts a thread that wraps it in a
 * `LoopbackConnection`, runs the test's handler and closes the socket. Reads and writes go through
 * `withStream` or `withWebSocket`, which pick the plain or the TLS stream. Stopping shuts the
 * sockets down from outside to free handlers blocked in a read, which is why the server and the
 * connection share them.
 */
#include "platform/http/testing/loopback_server.h"

#include <sys/socket.h>

#include <mutex>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/http/http_response.h"
#include "platform/http/testing/test_certificate.h"

namespace quorvel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// Borrows the lookup of `HttpResponse`, so requests and responses match field names by the same
// rule.
std::optional<std::string> ReceivedRequest::header(std::string_view name) const {
  HttpResponse lookup;
  lookup.headers = headers;
  return lookup.header(name);
}

// The streams are layers that hold references: TLS refers to the socket, and a WebSocket to the
// socket or the TLS stream. The members are declared from the bottom layer up, so that each is
// built after and destroyed before what it refers to.
struct LoopbackConnection::Impl {
  Impl(std::shared_ptr<tcp::socket> owned, ssl::context* tlsContext) : owned(std::move(owned)) {
    if (tlsContext) {
      tls = std::make_unique<ssl::stream<tcp::socket&>>(this->socket, *tlsContext);
      // Blocks until the client has answered. A client that refuses the certificate makes this
      // throw, and the handler is then not run.
      tls->handshake(ssl::stream_base::server);
    }
  }

  // `work` is compiled for both stream types, so it must take its argument as `auto&` and return
  // the same type for both.
  template <class Work>
  decltype(auto) withStream(Work work) {
    if (tls) return work(*tls);
    return work(socket);
  }

  template <class Message>
  static ReceivedRequest received(const Message& message, std::string body) {
    // The body comes as its own argument so that a caller can move it out of the message; here
    // only the method, target and fields are read from it.
    ReceivedRequest request{std::string(message.method_string()), std::string(message.target()), {}, std::move(body)};
    for (const auto& field : message)
      request.headers.push_back({std::string(field.name_string()), std::string(field.value())});
    return request;
  }

  // Shared with the server, which shuts it down when it stops.
  std::shared_ptr<tcp::socket> owned;
  tcp::socket& socket = *owned;
  std::unique_ptr<ssl::stream<tcp::socket&>> tls;
  // Kept for the whole connection: a read may take more than one message's bytes, and the next
  // read must start with the rest.
  beast::flat_buffer buffer;
  std::unique_ptr<websocket::stream<tcp::socket&>> plainWebSocket;
  std::unique_ptr<websocket::stream<ssl::stream<tcp::socket&>&>> secureWebSocket;

  // Answers an upgrade request that has already been read, and puts the WebSocket over TLS when
  // the connection has it.
  void accept(const http::request<http::string_body>& upgrade) {
    if (tls) {
      secureWebSocket = std::make_unique<websocket::stream<ssl::stream<tcp::socket&>&>>(*tls);
      secureWebSocket->accept(upgrade);
    } else {
      plainWebSocket = std::make_unique<websocket::stream<tcp::socket&>>(socket);
      plainWebSocket->accept(upgrade);
    }
  }

  // One of the `acceptWebSocket` calls must have succeeded first, as there is no WebSocket to use
  // before that.
  template <class Work>
  decltype(auto) withWebSocket(Work work) {
    if (secureWebSocket) return work(*secureWebSocket);
    return work(*plainWebSocket);
  }
};

LoopbackConnection::LoopbackConnection(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
LoopbackConnection::~LoopbackConnection() = default;

std::optional<ReceivedRequest> LoopbackConnection::readRequest() {
  http::request_parser<http::string_body> parser;
  // Beast limits a request body to 1 MiB by default, which would refuse an upload such as the
  // 3,145,733 bytes of the HTTPS test.
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  beast::error_code error;
  impl->withStream([&](auto& stream) { http::read(stream, impl->buffer, parser, error); });
  // These are the ways a client leaves: a close between requests, a reset, or a TLS connection
  // ended without its closing message. Other errors, such as a malformed request, are thrown.
  if (error == http::error::end_of_stream || error == asio::error::connection_reset ||
      error == asio::ssl::error::stream_truncated)
    return std::nullopt;
  if (error) throw beast::system_error(error);
  return Impl::received(parser.get(), std::move(parser.get().body()));
}

// Throws if the client closes first. Body bytes that came along stay in the shared buffer, so
// another request read would take them for its start line.
ReceivedRequest LoopbackConnection::readRequestHeader() {
  http::request_parser<http::string_body> parser;
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  impl->withStream([&](auto& stream) { http::read_header(stream, impl->buffer, parser); });
  return Impl::received(parser.get(), "");
}

void LoopbackConnection::respond(int status, std::string body, std::vector<HttpHeader> headers) {
  // 11 is how Beast writes HTTP/1.1.
  http::response<http::string_body> message(static_cast<http::status>(status), 11);
  // `insert` keeps repeated names, so a test can send two fields such as `Set-Cookie`.
  for (const HttpHeader& header : headers) message.insert(header.name, header.value);
  message.body() = std::move(body);
  // Sets Content-Length from the body, and so has to come after the body is in place.
  message.prepare_payload();
  impl->withStream([&](auto& stream) { http::write(stream, message); });
}

// Sends the bytes with no HTTP framing, though still encrypted on a TLS connection.
void LoopbackConnection::writeRaw(std::string_view bytes) {
  impl->withStream([&](auto& stream) { asio::write(stream, asio::buffer(bytes.data(), bytes.size())); });
}

void LoopbackConnection::reset() {
  // Lingering for zero seconds makes the close discard unsent data and send a reset instead of a
  // normal end.
  impl->socket.set_option(asio::socket_base::linger(true, 0));
  impl->socket.close();
}

void LoopbackConnection::waitForClientClose() {
  char scratch[4096];
  // What the client still sends is thrown away; the loop ends on the first error, an ordinary end
  // of stream included.
  beast::error_code error;
  while (!error) impl->withStream([&](auto& stream) { stream.read_some(asio::buffer(scratch), error); });
}

ReceivedRequest LoopbackConnection::acceptWebSocket() {
  http::request<http::string_body> message;
  impl->withStream([&](auto& stream) { http::read(stream, impl->buffer, message); });
  impl->accept(message);
  return Impl::received(message, "");
}

void LoopbackConnection::acceptWebSocket(const ReceivedRequest& upgrade) {
  // Beast accepts only its own request type, so one is rebuilt from the stored text. The fields
  // must be complete, because the handshake reply is computed from the client's key field.
  http::request<http::string_body> message(http::string_to_verb(upgrade.method), upgrade.target, 11);
  for (const HttpHeader& header : upgrade.headers) message.insert(header.name, header.value);
  impl->accept(message);
}

std::optional<std::string> LoopbackConnection::readText() {
  beast::flat_buffer message;
  beast::error_code error;
  impl->withWebSocket([&](auto& stream) { stream.read(message, error); });
  // `closed` follows a proper WebSocket close; the other two mean the connection ended without
  // one.
  if (error == websocket::error::closed || error == asio::error::eof || error == asio::error::connection_reset)
    return std::nullopt;
  if (error) throw beast::system_error(error);
  return beast::buffers_to_string(message.data());
}

void LoopbackConnection::sendText(std::string_view text) {
  impl->withWebSocket([&](auto& stream) {
    stream.text(true);
    stream.write(asio::buffer(text.data(), text.size()));
  });
}

void LoopbackConnection::closeWebSocket() {
  impl->withWebSocket([&](auto& stream) { stream.close(websocket::close_code::normal); });
}

// `mutex` guards `openSockets` and `connections`, which the accept thread, the connection threads
// and the destructor share. The acceptor is built from `context` and must stay declared after it.
struct LoopbackServer::Impl {
  Handler handler;
  asio::io_context context;
  // Port 0 takes any free port, and the socket listens as soon as it is built, so clients can
  // connect before the accept thread runs.
  tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  std::unique_ptr<ssl::context> tlsContext;
  std::atomic<bool> stopping = false;
  std::atomic<int> accepted = 0;
  std::mutex mutex;
  std::vector<std::shared_ptr<tcp::socket>> openSockets;
  std::vector<std::thread> connections;
  std::thread acceptThread;

  void acceptLoop() {
    while (true) {
      auto socket = std::make_shared<tcp::socket>(context);
      beast::error_code error;
      acceptor.accept(*socket, error);
      // Checked before counting, so the connection the destructor makes to wake this loop is not
      // counted.
      if (stopping || error) return;
      ++accepted;
      std::lock_guard lock(mutex);
      openSockets.push_back(socket);
      connections.emplace_back([this, socket] { serve(socket); });
    }
  }

  void serve(std::shared_ptr<tcp::socket> socket) {
    // A handler ends by returning or by failing on a connection the client dropped;
    // both simply end this connection.
    try {
      // Built inside the `try` because its constructor performs the TLS handshake, which can
      // throw.
      LoopbackConnection connection(std::make_unique<LoopbackConnection::Impl>(socket, tlsContext.get()));
      handler(connection);
    } catch (const std::exception&) {
    }
    // Under the lock the destructor shuts the open sockets down with: closed between its
    // look and its shutdown, the descriptor could already be another connection's.
    const std::lock_guard lock(mutex);
    beast::error_code ignored;
    socket->close(ignored);
  }
};

LoopbackServer::LoopbackServer(Handler handler, const TestCertificate* certificate) : impl(std::make_unique<Impl>()) {
  impl->handler = std::move(handler);
  if (certificate) {
    impl->tlsContext = std::make_unique<ssl::context>(ssl::context::tls_server);
    impl->tlsContext->use_certificate_chain(asio::buffer(certificate->certificatePem));
    impl->tlsContext->use_private_key(asio::buffer(certificate->privateKeyPem), ssl::context::pem);
  }
  // Started last, since connection threads read the handler and the TLS context without a lock.
  impl->acceptThread = std::thread([this] { impl->acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  impl->stopping = true;
  {
    // Wakes the blocking accept so the loop sees `stopping`.
    asio::io_context waker;
    tcp::socket poke(waker);
    beast::error_code ignored;
    poke.connect(impl->acceptor.local_endpoint(), ignored);
  }
  // Once this thread has ended, no socket or connection thread can be added, so the lists below
  // are final.
  impl->acceptThread.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(impl->mutex);
    // Sockets stay in the list after their connection ends, hence the check for open ones. The
    // shutdown makes a handler's blocked read return.
    for (const auto& socket : impl->openSockets)
      if (socket->is_open()) ::shutdown(socket->native_handle(), SHUT_RDWR);
    connections.swap(impl->connections);
  }
  // Joined after the lock is released: `serve` takes the same lock to close its socket, and would
  // otherwise wait forever.
  for (std::thread& connection : connections) connection.join();
}

unsigned short LoopbackServer::port() const { return impl->acceptor.local_endpoint().port(); }

std::string LoopbackServer::url(std::string_view path, std::string_view scheme) const {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

// Counted on accept, so connections whose TLS handshake fails are included.
int LoopbackServer::acceptedConnections() const { return impl->accepted; }

}  // namespace quorvel
