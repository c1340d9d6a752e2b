#pragma once
// A WebSocket client connection (ws or wss) on the calling task's executor. Text
// messages only; TLS verification as in `HttpClient`. One receive and one send may be
// pending at the same time, which is what a reader loop beside a heartbeat needs.
//
//   auto socket = co_await WebSocketConnection::connect(url, {{"apikey", key}}, 10);
//   co_await socket->sendText(R"({"event":"phx_join", ...})");
//   while (auto message = co_await socket->receiveText()) handle(*message);
//
// Failures throw `TransportError`; cancelling the task throws one of kind `cancelled`.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_request.h"
#include "platform/http/transport_error.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class WebSocketConnection {
public:
  struct Channel;
  explicit WebSocketConnection(std::unique_ptr<Channel> channel);
  ~WebSocketConnection();

  // Connects and completes the opening handshake within `timeoutSeconds`.
  static Awaitable<std::unique_ptr<WebSocketConnection>> connect(std::string url, std::vector<HttpHeader> headers,
                                                                 double timeoutSeconds);

  Awaitable<void> sendText(std::string text);
  // The next text message; none once the connection is closed, by either side.
  Awaitable<std::optional<std::string>> receiveText();
  // Sends the closing handshake; a connection already closed stays closed.
  Awaitable<void> close();
  bool isOpen() const;

private:
  std::unique_ptr<Channel> channel;
};

}  // namespace quorvel
