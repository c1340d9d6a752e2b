#pragma once
// A tiny HTTP and WebSocket server on 127.0.0.1 for tests: each accepted connection
// runs the test's handler on its own thread, which reads and answers as the test needs
// (well-formed replies, garbage, a reset halfway). It stops by itself when destroyed.
//
//   LoopbackServer server([](LoopbackConnection& connection) {
//     auto request = connection.readRequest();
//     connection.respond(200, "{}", {{"Content-Type", "application/json"}});
//   });
//   co_await HttpClient::shared().send({.url = server.url("/rest/v1/profiles")});

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_request.h"

namespace quorvel {

struct TestCertificate;

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::vector<HttpHeader> headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
};

class LoopbackConnection {
public:
  struct Impl;
  explicit LoopbackConnection(std::unique_ptr<Impl> impl);
  ~LoopbackConnection();

  // One whole request; none when the client closed the connection instead.
  std::optional<ReceivedRequest> readRequest();
  // Only the header of the next request; its body stays unread.
  ReceivedRequest readRequestHeader();
  void respond(int status, std::string body, std::vector<HttpHeader> headers = {});
  void writeRaw(std::string_view bytes);
  // Drops the connection with a reset, as a crashed server or a lost network does.
  void reset();
  // Waits until the client closes its side.
  void waitForClientClose();

  // Reads the upgrade request, accepts it and returns it.
  ReceivedRequest acceptWebSocket();
  // Accepts the upgrade that `readRequest` returned, for servers that also answer plain requests.
  void acceptWebSocket(const ReceivedRequest& upgrade);
  // The next text message; none once the client closed the WebSocket.
  std::optional<std::string> readText();
  void sendText(std::string_view text);
  void closeWebSocket();

private:
  std::unique_ptr<Impl> impl;
};

class LoopbackServer {
public:
  using Handler = std::function<void(LoopbackConnection&)>;

  // With a certificate the server speaks TLS (https, wss).
  explicit LoopbackServer(Handler handler, const TestCertificate* certificate = nullptr);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  unsigned short port() const;
  // "http://127.0.0.1:<port>" + path; the scheme can be "https", "ws" or "wss".
  std::string url(std::string_view path = "/", std::string_view scheme = "http") const;
  int acceptedConnections() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace quorvel
