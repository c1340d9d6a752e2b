#pragma once
// The gateway's HTTP/1.1 listener: reads each request (bodies up to the limit
// the gateway gives for its headers; larger ones get 413), hands it to the
// handler and writes the response; upgrades requests for the WebSocket paths
// it is given. No one peer can hold the service: connections are
// capped in all and per address (at the cap in all, a connection waiting idle
// for its next request makes room for a new one), every request must arrive whole within a
// fixed time, and WebSocket messages have their own small limit. Stopping
// closes the listener and every open connection, WebSockets included.

#include "server/gateway/http_message.h"
#include "server/gateway/io_threads.h"
#include "server/gateway/settings.h"
#include "server/gateway/websocket_connection.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::server {

// The largest body the request with these headers may have (its body is still empty).
using BodyLimit = std::function<size_t(const HttpRequest& head)>;
using HttpHandler = std::function<boost::asio::awaitable<HttpResponse>(const HttpRequest&)>;
using WebSocketHandler =
    std::function<boost::asio::awaitable<void>(std::shared_ptr<WebSocketConnection>, const HttpRequest&)>;

class HttpServer {
public:
  // Listens on the settings' address with their connection limits and time-outs. The
  // connections are spread over `threads`, and each request is handled on its connection's
  // thread, so `handler` must be safe to call on several threads at once; the WebSocket
  // handler runs on `context`.
  HttpServer(boost::asio::io_context& context, IoThreads& threads, const Settings& settings, BodyLimit bodyLimit,
             HttpHandler handler, std::vector<std::string> webSocketPaths, WebSocketHandler webSocketHandler);
  ~HttpServer();

  unsigned short port() const;
  void start();
  void stop();

private:
  struct Impl;
  std::shared_ptr<Impl> impl;
};

}  // namespace quorvel::server
