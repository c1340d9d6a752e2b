#pragma once
// A bare TCP connection to the gateway from a chosen loopback address, for the
// bytes no honest client sends: headers alone, a body trickled byte by byte,
// a connection held open and idle, WebSocket frames sent without waiting for
// the answers.
//
//   RawConnection connection(backend.port(), "127.0.0.2");
//   connection.send("POST /rest/v1/rpc/x HTTP/1.1\r\n");
//   std::optional<std::string> reply = connection.untilClosed(std::chrono::seconds(5));

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::server::testing {

class RawConnection {
public:
  // Throws when the connection cannot be made.
  RawConnection(unsigned short port, const std::string& from);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the gateway no longer takes bytes.
  bool send(const std::string& bytes);
  // What the gateway sent until it closed the connection; nothing when it did not close within the wait
  // (a wait of 0 looks once).
  std::optional<std::string> untilClosed(std::chrono::milliseconds wait);

private:
  int socket = -1;
};

// The request line and headers of a POST whose body is `contentLength` bytes.
std::string postHead(const std::string& target, const std::vector<std::pair<std::string, std::string>>& headers,
                     size_t contentLength);

// The request that opens a WebSocket at `target`.
std::string webSocketUpgrade(const std::string& target);

// A masked client frame, as every WebSocket client must send one: a text, or an empty close.
std::string clientTextFrame(const std::string& text);
std::string clientCloseFrame();

}  // namespace quorvel::server::testing
