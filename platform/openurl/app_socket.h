#pragma once
// The socket in a home's container through which other programs of the same user reach
// the app of that home: one line in, one line back. It belongs to the user alone (mode
// 0600, and a peer of another user is refused), a second app on the same home cannot
// take it over, and what arrives on it is input from outside, never trusted as it is.
//
//   AppSocket socket(AppSocket::pathIn(container), [](std::string line) -> Awaitable<std::string> { ... });
//   socket.start();                                         // the app
//   std::optional<std::string> reply = AppSocket::send(path, "host");   // another program

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/runtime/awaitable.h"

namespace quorvel {

// The socket could not be made, or another app of this home holds it.
struct AppSocketError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AppSocket {
public:
  using Handler = std::function<Awaitable<std::string>(std::string line)>;
  static constexpr std::size_t maximumLineBytes = 64 * 1024;

  static std::filesystem::path pathIn(const std::filesystem::path& container);

  // The reply of the app listening at `path`; none when no app listens there. Blocking,
  // for command-line programs before their main queue runs.
  static std::optional<std::string> send(const std::filesystem::path& path, const std::string& line);

  AppSocket(std::filesystem::path path, Handler handler);
  ~AppSocket();
  AppSocket(const AppSocket&) = delete;
  AppSocket& operator=(const AppSocket&) = delete;

  // Listens, serving each connection on the main queue; throws `AppSocketError`. A socket
  // file that nobody answers on is a leftover of an app that ended and is replaced.
  void start();
  // Stops listening and removes the socket file.
  void stop();

  struct Impl;

private:
  std::shared_ptr<Impl> impl;
};

}  // namespace quorvel
