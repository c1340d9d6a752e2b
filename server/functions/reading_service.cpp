#include "server/functions/reading_service.h"

#include "server/functions/readings.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>

namespace quorvel::server {

namespace {

bool receiveAll(int socket, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = recv(socket, into, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The next request's payload; none once the gateway has closed its end.
std::optional<std::string> receivePayload(int socket) {
  char head[frameHeadSize];
  if (!receiveAll(socket, head, sizeof head)) return std::nullopt;
  std::string payload(payloadLength(std::string_view(head, sizeof head)), '\0');
  if (!receiveAll(socket, payload.data(), payload.size())) return std::nullopt;
  return payload;
}

}  // namespace

void serveReadings(int socket, std::size_t workers) {
  boost::asio::thread_pool readers(workers);
  std::mutex sending;
  while (std::optional<std::string> payload = receivePayload(socket)) {
    const auto received = std::chrono::steady_clock::now();
    boost::asio::post(readers, [socket, &sending, payload = std::move(*payload), received] {
      // A frame that does not decode is a fault of this program: it ends here, and the gateway fails what is in flight.
      const ReceivedRequest asked = decodeRequest(payload);
      const std::string frame = answerFrame(asked.id, answerReading(asked.request, received - asked.waited));
      std::lock_guard lock(sending);
      if (!sendAll(socket, frame)) _exit(0);
    });
  }
  // The gateway is gone: nothing is left to answer, and readings still running need no unwinding.
  _exit(0);
}

}  // namespace quorvel::server
