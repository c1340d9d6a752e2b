#pragma once
// A WebSocket client for the realtime integration tests: one connection to
// the gateway on 127.0.0.1, read on its own thread so that a test can wait
// for the next message with a deadline and go on using the connection.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/json.h"

namespace quorvel::server::testing {

class WebSocketClient {
public:
  // Throws when the upgrade fails.
  WebSocketClient(unsigned short port, const std::string& target);
  ~WebSocketClient();

  void send(const nlohmann::json& message);
  // The next message, or nothing when none came within the wait or the server closed.
  std::optional<nlohmann::json> next(std::chrono::seconds wait = std::chrono::seconds(10));
  // True once the server has closed the connection and every message was read.
  bool closed(std::chrono::seconds wait = std::chrono::seconds(10));

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace quorvel::server::testing
