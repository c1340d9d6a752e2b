/*
 * Relays bytes between clients and a local service on one worker thread that waits in `poll`. That
 * thread alone opens, uses and closes the relayed connections; other threads only set the atomic
 * flags and write a byte to a pipe to end the wait. Each pass drops the pairs if the proxy is cut,
 * moves the bytes that are ready, removes ended pairs and then takes at most one new client.
 */
#include "platform/http/testing/loopback_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

// Port and address are stored in network byte order; port 0 lets the system pick a free one.
sockaddr_in loopbackAddress(unsigned short port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Everything, or false when the peer has gone.
bool sendAll(int descriptor, const char* bytes, ssize_t size) {
  while (size > 0) {
    // `MSG_NOSIGNAL` turns a write to a closed peer into an error; otherwise SIGPIPE would end the
    // test process. A send may take only part of the bytes, hence the loop.
    const ssize_t sent = ::send(descriptor, bytes, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes += sent;
    size -= sent;
  }
  return true;
}

}  // namespace

LoopbackProxy::LoopbackProxy(unsigned short targetPort) : targetPort(targetPort) {
  listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopbackAddress(0);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0)
    throw std::runtime_error("the proxy could not listen on 127.0.0.1");
  // The socket was bound to port 0, so the real port has to be asked for.
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  listeningPort = ntohs(address.sin_port);
  int pipeEnds[2];
  // Non-blocking, so that draining the pipe stops once it is empty and `wake` does not hang on a
  // full one. A full pipe wakes the worker anyway.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("the proxy could not make its pipe");
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  // Started last, because the worker reads the descriptors set above.
  worker = std::thread([this] { relay(); });
}

LoopbackProxy::~LoopbackProxy() {
  // The flag is set before the wake-up so the worker sees it, and the descriptors are closed only
  // after the join because the worker still polls them.
  stopping = true;
  wake();
  worker.join();
  for (const int descriptor : {listener, wakeRead, wakeWrite}) ::close(descriptor);
}

// Returns without waiting: the worker closes the open pairs on its next pass.
void LoopbackProxy::cut() {
  offline = true;
  wake();
}

// Needs no wake-up, since the listener is polled even while cut and the flag is read again for
// each new client.
void LoopbackProxy::restore() { offline = false; }

void LoopbackProxy::wake() const {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
}

void LoopbackProxy::relay() {
  // Each pair is a client's connection and the one to the service made for it.
  std::vector<std::pair<int, int>> pairs;
  const auto closePair = [](const std::pair<int, int>& pair) {
    ::close(pair.first);
    ::close(pair.second);
  };
  while (!stopping) {
    if (offline) {
      for (const auto& pair : pairs) closePair(pair);
      pairs.clear();
    }
    // The positions carry meaning: 0 is the listener, 1 the pipe, and pair `index` has its client
    // at 2 + 2 * index and its service one after. Pair 1 is thus at 4 and 5.
    std::vector<pollfd> watched{{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    for (const auto& [client, service] : pairs) {
      watched.push_back({client, POLLIN, 0});
      watched.push_back({service, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), 1000) < 0) continue;
    if (watched[1].revents) {
      char drained[64];
      while (::read(wakeRead, drained, sizeof drained) > 0) {
      }
    }
    std::vector<std::size_t> ended;
    for (std::size_t index = 0; index < pairs.size(); ++index) {
      for (const int side : {0, 1}) {
        const pollfd& ready = watched[2 + 2 * index + static_cast<std::size_t>(side)];
        if (!ready.revents) continue;
        const int from = side == 0 ? pairs[index].first : pairs[index].second;
        const int to = side == 0 ? pairs[index].second : pairs[index].first;
        char bytes[65536];
        const ssize_t received = ::recv(from, bytes, sizeof bytes, 0);
        if (received <= 0 || !sendAll(to, bytes, received)) {
          // Leaving the inner loop here records a pair once, even if both sides have ended.
          ended.push_back(index);
          break;
        }
      }
    }
    // Erased from the back, so that the smaller indexes still to come stay valid: with 1 and 3
    // ended, removing 3 first leaves 1 in place.
    for (auto index = ended.rbegin(); index != ended.rend(); ++index) {
      closePair(pairs[*index]);
      pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(*index));
    }
    if (!watched[0].revents) continue;
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Checked again because `cut` may have been called since the start of this pass.
    if (offline) {
      ::close(client);
      continue;
    }
    const int service = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in target = loopbackAddress(targetPort);
    if (service < 0 || ::connect(service, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
      ::close(client);
      if (service >= 0) ::close(service);
      continue;
    }
    pairs.emplace_back(client, service);
  }
  for (const auto& pair : pairs) closePair(pair);
}

}  // namespace quorvel
