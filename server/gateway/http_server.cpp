#include "server/gateway/http_server.h"

#include "platform/http/server_messages.h"
#include "platform/http/transport_stream.h"
#include "platform/websocket/websocket_stream.h"
#include "server/gateway/log.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/url/parse.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace quorvel::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// How long the accept loop rests when the process is out of descriptors or
// memory: at first briefly, then longer, instead of failing at once again.
constexpr auto firstAcceptPause = std::chrono::milliseconds(20);
constexpr auto longestAcceptPause = std::chrono::seconds(1);

// Sends are queued up to `queueLimit` bytes; a peer that lets more pile up is
// cut off, so one that never reads costs the gateway no more than that.
// The stream lives on its connection's loop, and what talks through it may
// run on another (the realtime hub's deliveries): every call goes over to the stream's loop. The bytes
// are counted as they are handed over, not once that loop takes them, since a
// sender faster than the loop would otherwise pile them up on the way.
// A client may send its first frames right behind the upgrade request, without
// waiting for the answer: what the request's read took in past its end is read
// first, before the socket.
class BeastWebSocket final : public WebSocketConnection, public std::enable_shared_from_this<BeastWebSocket> {
public:
  BeastWebSocket(tcp::socket socket, const beast::flat_buffer& readPastTheRequest, size_t queueLimit)
      : stream(std::move(socket)), loop(stream.transport().get_executor()), queueLimit(queueLimit) {
    stream.transport().readFirst(beast::buffers_to_string(readPastTheRequest.data()));
  }

  WebSocketStream stream;

  asio::awaitable<std::optional<std::string>> receive() override {
    auto read = asio::co_spawn(loop, readOne(shared_from_this()), asio::use_awaitable);
    co_return co_await std::move(read);
  }

  void send(std::string text) override {
    const size_t size = text.size();
    const size_t before = pendingBytes.fetch_add(size);
    // One message alone always goes, however large.
    if (before > 0 && before + size > queueLimit) {
      pendingBytes.fetch_sub(size);
      if (!ended.exchange(true)) asio::post(loop, [self = shared_from_this()] { self->cutOff(); });
      return;
    }
    // On the stream's own loop, where a realtime session runs, the write begins at once: an answer
    // to one frame goes out before the next read meets a close frame and answers it, which ends the writing.
    asio::dispatch(loop,
                   [self = shared_from_this(), text = std::move(text)]() mutable { self->sendHere(std::move(text)); });
  }

  void close() override {
    asio::dispatch(loop, [self = shared_from_this()] { self->closeHere(); });
  }

  bool open() const override { return !ended; }

  asio::any_io_executor executor() const override { return loop; }

private:
  static asio::awaitable<std::optional<std::string>> readOne(std::shared_ptr<BeastWebSocket> self) {
    beast::flat_buffer buffer;
    boost::system::error_code error;
    co_await self->stream.read(buffer, error);
    if (error) {
      self->end();
      co_return std::nullopt;
    }
    co_return beast::buffers_to_string(buffer.data());
  }

  void sendHere(std::string text) {
    if (gone || closing) {
      pendingBytes.fetch_sub(text.size());
      return;
    }
    outgoing.push_back(std::move(text));
    startWriting();
  }

  void closeHere() {
    if (gone || closing) return;
    closing = true;
    startWriting();
  }

  void end() {
    gone = true;
    ended = true;
  }

  // The write under way cannot finish, so no close frame could follow it: the socket goes at once,
  // which ends the write and the read, and the read's end ends the connection's session.
  void cutOff() {
    if (gone) return;
    logLine("[gateway] closed a WebSocket that fell " + std::to_string(pendingBytes.load()) + " bytes behind");
    gone = true;
    // A write under way still reads the message at the front.
    while (outgoing.size() > (writing ? 1u : 0u)) {
      pendingBytes.fetch_sub(outgoing.back().size());
      outgoing.pop_back();
    }
    stream.transport().close();
  }

  void startWriting() {
    if (writing) return;
    writing = true;
    asio::co_spawn(loop, writeAll(shared_from_this()), asio::detached);
  }

  static asio::awaitable<void> writeAll(std::shared_ptr<BeastWebSocket> self) {
    boost::system::error_code error;
    while (!self->outgoing.empty() && !error) {
      co_await self->stream.writeText(asio::buffer(self->outgoing.front()), error);
      self->pendingBytes.fetch_sub(self->outgoing.front().size());
      self->outgoing.pop_front();
      if (self->gone) break;  // cut off while the write waited
    }
    if (!error && self->closing && !self->gone) {
      self->end();
      co_await self->stream.close(error);
    }
    if (error) {
      self->end();
      for (const std::string& text : self->outgoing) self->pendingBytes.fetch_sub(text.size());
      self->outgoing.clear();
    }
    self->writing = false;
  }

  const asio::any_io_executor loop;
  const size_t queueLimit;
  // Handed to `send` and neither written nor dropped yet; the senders' threads and the stream's loop both count.
  std::atomic<size_t> pendingBytes = 0;
  // Cut off, closed or gone, as the senders' threads see it.
  std::atomic<bool> ended = false;
  std::deque<std::string> outgoing;
  bool writing = false;
  bool closing = false;
  bool gone = false;
};

// Out of descriptors or memory: accepting again at once would fail again.
bool outOfResources(const boost::system::error_code& error) {
  return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
         error == asio::error::no_memory || error == boost::system::errc::too_many_files_open_in_system;
}

HttpResponse tooLarge(size_t limit) {
  return HttpResponse::json(
      413, nlohmann::json{{"code", "PGRST413"},
                          {"message", "The request body is larger than " + std::to_string(limit) + " bytes"},
                          {"details", nullptr},
                          {"hint", nullptr}});
}

// The request line and headers; the body follows once its limit is known.
std::optional<HttpRequest> toRequest(const http::request<http::string_body>& message,
                                     const std::string& remoteAddress) {
  auto target = boost::urls::parse_origin_form(std::string_view(message.target().data(), message.target().size()));
  if (!target) return std::nullopt;
  HttpRequest request;
  request.method = std::string(message.method_string());
  for (auto segment : target->segments()) request.segments.push_back(std::string(segment));
  for (auto parameter : target->params())
    request.query.emplace_back(parameter.key, parameter.has_value ? parameter.value : std::string());
  for (const auto& field : message) {
    std::string name(field.name_string());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    request.headers.emplace_back(std::move(name), std::string(field.value()));
  }
  request.remoteAddress = remoteAddress;
  return request;
}

// Whether the connection stays open for the client's next request once the reply is written.
enum class AfterReply { close, keepAlive };

http::response<http::string_body> toMessage(HttpResponse response, unsigned version, AfterReply afterReply) {
  http::response<http::string_body> message{static_cast<http::status>(response.status), version};
  message.set(http::field::server, "quorvel-backend");
  for (auto& [name, value] : response.headers) message.set(name, value);
  message.body() = std::move(response.body);
  message.keep_alive(afterReply == AfterReply::keepAlive);
  message.prepare_payload();
  return message;
}

}  // namespace

struct HttpServer::Impl : std::enable_shared_from_this<Impl> {
  Impl(asio::io_context& context, IoThreads& threads, const Settings& settings, BodyLimit bodyLimit,
       HttpHandler handler, std::vector<std::string> webSocketPaths, WebSocketHandler webSocketHandler)
      : home(context.get_executor()),
        threads(threads),
        acceptor(context),
        maxConnections(settings.maxConnections),
        maxConnectionsPerAddress(settings.maxConnectionsPerAddress),
        headerTimeout(settings.headerTimeout),
        requestTimeout(settings.requestTimeout),
        webSocketMessageLimit(settings.webSocketMessageLimit),
        webSocketSendQueueLimit(settings.webSocketSendQueueLimit),
        bodyLimit(std::move(bodyLimit)),
        handler(std::move(handler)),
        webSocketPaths(std::move(webSocketPaths)),
        webSocketHandler(std::move(webSocketHandler)) {}

  // Counts a connection while it is open, in all and for its address. It keeps the server's
  // bookkeeping alive itself: a coroutine's frame may let go of its other reference to it first.
  class ConnectionSlot {
  public:
    ConnectionSlot(std::shared_ptr<Impl> server, std::string address)
        : server(std::move(server)), address(std::move(address)) {
      const std::lock_guard lock(this->server->book);
      ++this->server->openConnections;
      ++this->server->connectionsFrom[this->address];
    }
    ~ConnectionSlot() {
      const std::lock_guard lock(server->book);
      --server->openConnections;
      auto count = server->connectionsFrom.find(address);
      if (--count->second == 0) server->connectionsFrom.erase(count);
    }
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;

  private:
    std::shared_ptr<Impl> server;
    std::string address;
  };

  // The gateway's loop, which accepts and serves the WebSockets; connections, and the requests
  // they bring, live on the threads' loops.
  asio::any_io_executor home;
  IoThreads& threads;
  tcp::acceptor acceptor;
  size_t maxConnections;
  size_t maxConnectionsPerAddress;
  std::chrono::seconds headerTimeout;
  std::chrono::seconds requestTimeout;
  size_t webSocketMessageLimit;
  size_t webSocketSendQueueLimit;
  BodyLimit bodyLimit;
  HttpHandler handler;
  std::vector<std::string> webSocketPaths;
  WebSocketHandler webSocketHandler;
  // The connections' bookkeeping below, which their loops and the accepting loop share.
  std::mutex book;
  // Each open socket, numbered, so that a close sent over to its loop finds the very socket it was meant for.
  std::unordered_map<tcp::socket*, unsigned long long> openSockets;
  unsigned long long nextSocketNumber = 0;
  std::atomic<bool> stopped = false;
  size_t openConnections = 0;
  std::map<std::string, size_t> connectionsFrom;

  // Connections waiting for the headers of their next request, by when they began to wait.
  struct IdleConnection {
    tcp::socket* socket;
    std::string address;
  };
  std::map<unsigned long long, IdleConnection> idleConnections;
  unsigned long long nextIdleKey = 0;

  // Keeps a connection's socket among the open ones while the connection is served.
  class OpenSocket {
  public:
    OpenSocket(Impl& server, tcp::socket& socket) : server(server), socket(&socket) {
      const std::lock_guard lock(server.book);
      server.openSockets.emplace(this->socket, server.nextSocketNumber++);
    }
    ~OpenSocket() {
      const std::lock_guard lock(server.book);
      server.openSockets.erase(socket);
    }
    OpenSocket(const OpenSocket&) = delete;
    OpenSocket& operator=(const OpenSocket&) = delete;

  private:
    Impl& server;
    tcp::socket* socket;
  };

  // Marks a connection idle while it waits for headers.
  class IdleMark {
  public:
    IdleMark(Impl& server, tcp::socket& socket, const std::string& address) : server(server) {
      const std::lock_guard lock(server.book);
      key = server.nextIdleKey++;
      server.idleConnections.emplace(key, IdleConnection{&socket, address});
    }
    ~IdleMark() {
      const std::lock_guard lock(server.book);
      server.idleConnections.erase(key);
    }
    IdleMark(const IdleMark&) = delete;
    IdleMark& operator=(const IdleMark&) = delete;

  private:
    Impl& server;
    unsigned long long key = 0;
  };

  // Closes an open socket on its own loop, where nothing else uses it meanwhile; `book` is held.
  // A socket gone by then, or another one at the same address, is left alone.
  void closeOnItsLoop(tcp::socket* socket) {
    auto open = openSockets.find(socket);
    if (open == openSockets.end()) return;
    asio::post(socket->get_executor(), [self = shared_from_this(), socket, number = open->second] {
      const std::lock_guard lock(self->book);
      auto still = self->openSockets.find(socket);
      if (still == self->openSockets.end() || still->second != number) return;
      boost::system::error_code ignored;
      socket->close(ignored);
    });
  }

  // `book` is held.
  bool addressHasRoom(const std::string& address) const {
    auto count = connectionsFrom.find(address);
    return count == connectionsFrom.end() || count->second < maxConnectionsPerAddress;
  }

  // At the cap, an idle connection makes room: of the address that holds the most
  // connections, the one idle longest. A connection in the middle of a request is never dropped.
  bool dropAnIdleConnection() {
    auto chosen = idleConnections.end();
    size_t chosenCount = 0;
    for (auto idle = idleConnections.begin(); idle != idleConnections.end(); ++idle) {
      size_t count = connectionsFrom[idle->second.address];
      if (count > chosenCount) {
        chosen = idle;
        chosenCount = count;
      }
    }
    if (chosen == idleConnections.end()) return false;
    logLine("[gateway] dropped an idle connection to make room: " + std::to_string(openConnections) +
            " connections are open");
    closeOnItsLoop(chosen->second.socket);
    idleConnections.erase(chosen);
    return true;
  }

  bool hasRoomFor(const std::string& address) {
    const std::lock_guard lock(book);
    if (!addressHasRoom(address)) return false;
    // A dropped connection's descriptor closes straight away on its loop; its count goes when it has unwound.
    return openConnections < maxConnections || dropAnIdleConnection();
  }

  asio::awaitable<void> acceptAll(std::shared_ptr<Impl> self) {
    asio::steady_timer pause(acceptor.get_executor());
    std::chrono::milliseconds nextPause = firstAcceptPause;
    for (;;) {
      boost::system::error_code error;
      tcp::socket socket =
          co_await acceptor.async_accept(threads.next(home), asio::redirect_error(asio::use_awaitable, error));
      if (error == asio::error::operation_aborted || !acceptor.is_open()) co_return;
      if (outOfResources(error)) {
        logLine("[gateway] cannot accept connections: " + error.message());
        pause.expires_after(nextPause);
        co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, error));
        nextPause = std::min<std::chrono::milliseconds>(nextPause * 2, longestAcceptPause);
        continue;
      }
      nextPause = firstAcceptPause;
      if (error) continue;
      // Over the limits the connection is closed at once: its peer learns as much, at no cost to anyone.
      std::string address = socket.remote_endpoint(error).address().to_string();
      if (error || !hasRoomFor(address)) continue;
      socket.set_option(tcp::no_delay(true), error);
      // Counted here, before the next accept asks for room, not once its loop has begun to serve it.
      auto slot = std::make_unique<ConnectionSlot>(self, address);
      const asio::any_io_executor loop = socket.get_executor();
      asio::co_spawn(loop, serve(self, std::move(socket), std::move(address), std::move(slot)), asio::detached);
    }
  }

  static asio::awaitable<void> serve(std::shared_ptr<Impl> self, tcp::socket socket, std::string remoteAddress,
                                     [[maybe_unused]] std::unique_ptr<ConnectionSlot> slot) {
    // A connection accepted just before the server stopped is not served.
    if (self->stopped) co_return;
    // The gateway's loop runs on while a connection is served: the service stops only once the
    // last request has unwound.
    const auto homeAtWork = asio::prefer(self->home, asio::execution::outstanding_work.tracked);
    TransportStream stream(std::move(socket));
    const OpenSocket open(*self, stream.tcp().socket());
    beast::flat_buffer buffer;
    for (;;) {
      // Deadlines, not idle times: a peer that trickles a byte now and then is cut off all the same.
      auto requestDeadline = std::chrono::steady_clock::now() + self->requestTimeout;
      ServerRequestParser parser;
      // The limit depends on the headers; it is checked once they are in.
      parser.body_limit(boost::none);
      stream.tcp().expires_at(std::min(std::chrono::steady_clock::now() + self->headerTimeout, requestDeadline));
      boost::system::error_code error;
      {
        // Bytes already read belong to a request under way: not idle.
        std::optional<IdleMark> idle;
        if (buffer.size() == 0) idle.emplace(*self, stream.tcp().socket(), remoteAddress);
        co_await readRequestHeader(stream, buffer, parser, error);
      }
      if (error == beast::error::timeout) logLine("[gateway] dropped a connection whose request did not come in time");
      if (error) co_return;
      auto request = toRequest(parser.get(), remoteAddress);
      if (!request) {
        auto reply = toMessage(HttpResponse::json(400, nlohmann::json{{"message", "Malformed request target"}}),
                               parser.get().version(), AfterReply::close);
        co_await writeResponse(stream, reply, ReplyPart::whole, error);
        co_return;
      }
      size_t limit = self->bodyLimit(*request);
      if (parser.content_length() && *parser.content_length() > limit) error = http::error::body_limit;
      parser.body_limit(limit);
      stream.tcp().expires_at(requestDeadline);
      while (!error && !parser.is_done()) co_await readRequestSome(stream, buffer, parser, error);
      if (error == http::error::body_limit) {
        auto message = toMessage(tooLarge(limit), 11, AfterReply::close);
        co_await writeResponse(stream, message, ReplyPart::whole, error);
        co_return;
      }
      if (error) co_return;
      auto& message = parser.get();
      request->body = std::move(message.body());
      if (websocket::is_upgrade(message) &&
          std::ranges::find(self->webSocketPaths, request->path()) != self->webSocketPaths.end()) {
        stream.tcp().expires_never();
        auto connection =
            std::make_shared<BeastWebSocket>(stream.tcp().release_socket(), buffer, self->webSocketSendQueueLimit);
        const OpenSocket openWebSocket(*self, connection->stream.transport().tcp().socket());
        connection->stream.useServerTimeouts();
        connection->stream.limitMessages(self->webSocketMessageLimit);
        co_await connection->stream.accept(message, error);
        if (error) co_return;
        auto served = asio::co_spawn(self->home, self->webSocketHandler(connection, *request), asio::use_awaitable);
        co_await std::move(served);
        co_return;
      }
      HttpResponse response;
      try {
        // Handled here, on the connection's own loop: requests use all the threads, not one loop for all.
        response = co_await self->handler(*request);
      } catch (const std::exception& failure) {
        logLine("[gateway] " + request->method + " " + request->path() + " failed: " + failure.what());
        response = HttpResponse::json(500, nlohmann::json{{"code", "XX000"},
                                                          {"message", "The service failed to answer"},
                                                          {"details", nullptr},
                                                          {"hint", nullptr}});
      }
      logLine("[gateway] " + request->method + " " + request->path() + " " + std::to_string(response.status));
      bool keepAlive = message.keep_alive();
      auto reply =
          toMessage(std::move(response), message.version(), keepAlive ? AfterReply::keepAlive : AfterReply::close);
      stream.tcp().expires_after(self->requestTimeout);
      co_await writeResponse(stream, reply,
                             message.method() == http::verb::head ? ReplyPart::headersOnly : ReplyPart::whole, error);
      if (error || !keepAlive) co_return;
    }
  }
};

HttpServer::HttpServer(asio::io_context& context, IoThreads& threads, const Settings& settings, BodyLimit bodyLimit,
                       HttpHandler handler, std::vector<std::string> webSocketPaths, WebSocketHandler webSocketHandler)
    : impl(std::make_shared<Impl>(context, threads, settings, std::move(bodyLimit), std::move(handler),
                                  std::move(webSocketPaths), std::move(webSocketHandler))) {
  tcp::endpoint endpoint(asio::ip::make_address(settings.listenHost), settings.listenPort);
  impl->acceptor.open(endpoint.protocol());
  impl->acceptor.set_option(tcp::acceptor::reuse_address(true));
  if (settings.portSharing == PortSharing::Shared)
    impl->acceptor.set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>(true));
  impl->acceptor.bind(endpoint);
  impl->acceptor.listen();
}

HttpServer::~HttpServer() = default;

unsigned short HttpServer::port() const { return impl->acceptor.local_endpoint().port(); }

void HttpServer::start() { asio::co_spawn(impl->acceptor.get_executor(), impl->acceptAll(impl), asio::detached); }

void HttpServer::stop() {
  impl->stopped = true;
  boost::system::error_code ignored;
  impl->acceptor.close(ignored);
  // Closing ends whatever each connection waits for; its coroutine then unwinds.
  const std::lock_guard lock(impl->book);
  for (const auto& [socket, number] : impl->openSockets) impl->closeOnItsLoop(socket);
}

}  // namespace quorvel::server
