/*
 * Speaks to the gateway through plain sockets, so a test decides exactly which bytes go out and
 * when. The free functions only build text for send: a POST head, a WebSocket upgrade and client
 * frames. Reading goes on until the peer closes, with no parsing of what arrives.
 */
#include "server/gateway/testing/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace quorvel::server::testing {

RawConnection::RawConnection(unsigned short port, const std::string& from) {
  socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in gateway{};
  gateway.sin_family = AF_INET;
  gateway.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &gateway.sin_addr);
  if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(socket, reinterpret_cast<sockaddr*>(&gateway), sizeof gateway) != 0) {
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (socket >= 0) ::close(socket);
    throw std::runtime_error("Could not connect to the gateway from " + from);
  }
}

RawConnection::~RawConnection() { ::close(socket); }

bool RawConnection::send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns the SIGPIPE of a closed peer into an error return. A call may take only
    // some of the bytes, hence the loop.
    ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += static_cast<size_t>(count);
  }
  return true;
}

std::optional<std::string> RawConnection::untilClosed(std::chrono::milliseconds wait) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  std::string received;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{socket, POLLIN, 0};
    // The time left is worked out anew each round, so trickled bytes cannot extend the wait. poll
    // takes a negative timeout as endless, hence the floor of 0.
    if (::poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) return std::nullopt;
    char buffer[4096];
    ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
    // 0 is an orderly close and a negative count an error such as a reset; both end the reading.
    if (count <= 0) return received;
    received.append(buffer, static_cast<size_t>(count));
  }
}

// The length is only announced; the caller sends the body, or less of it, separately.
std::string postHead(const std::string& target, const std::vector<std::pair<std::string, std::string>>& headers,
                     size_t contentLength) {
  std::string text = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
  return text + "Content-Length: " + std::to_string(contentLength) + "\r\n\r\n";
}

std::string webSocketUpgrade(const std::string& target) {
  return "GET " + target +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

namespace {

// A mask of zeros leaves the bytes as they are.
const std::string zeroMask(4, '\0');

}  // namespace

std::string clientTextFrame(const std::string& text) {
  std::string frame = "\x81";
  if (text.size() < 126) frame += static_cast<char>(0x80 | text.size());
  else {
    // 126 announces a 16-bit length, high byte first: 300 bytes give FE 01 2C. The text may thus
    // be at most 65535 bytes long.
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(text.size() >> 8);
    frame += static_cast<char>(text.size() & 0xff);
  }
  return frame + zeroMask + text;
}

// The length is zero, but the mask bit is set, so the four mask bytes must still follow.
std::string clientCloseFrame() { return "\x88\x80" + zeroMask; }

}  // namespace quorvel::server::testing
