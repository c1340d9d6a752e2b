#pragma once
// The gateway's HTTP/1.1 listener: reads each request (bodies up to a limit;
// larger ones get 413), hands it to the handler and writes the response;
// upgrades requests for the realtime and push paths to a WebSocket. Stopping
// closes the listener and every open connection, WebSockets included.

#include "server/gateway/http_message.h"
#include "server/gateway/websocket_connection.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel::server {

// Where devices join the push relay.
constexpr std::string_view pushDevicePath = "/push/v1/device";

using HttpHandler = std::function<boost::asio::awaitable<HttpResponse>(const HttpRequest&)>;
using WebSocketHandler =
    std::function<boost::asio::awaitable<void>(std::shared_ptr<WebSocketConnection>, const HttpRequest&)>;

class HttpServer {
public:
    HttpServer(boost::asio::io_context& context, const std::string& host, unsigned short port, size_t bodyLimit,
               HttpHandler handler, WebSocketHandler webSocketHandler);
    ~HttpServer();

    unsigned short port() const;
    void start();
    void stop();

private:
    struct Impl;
    std::shared_ptr<Impl> impl;
};

} // namespace quorvel::server
