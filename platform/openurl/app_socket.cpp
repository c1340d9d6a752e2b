/*
 * Serves one-line requests on a Unix domain socket and offers a blocking client for them. Starting
 * probes the path, binds it and spawns the accept loop, which gives each connection its own
 * coroutine to read a line, obtain a reply and write it back. These coroutines are spawned on the
 * main queue's executor and share the implementation object. Stopping closes the acceptor and
 * removes the socket file, while requests already being served carry on.
 */
#include "platform/openurl/app_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace asio = boost::asio;
using Protocol = asio::local::stream_protocol;

namespace {

const Log socketLog{"app.quorvel", "AppSocket"};

// Compares the user id the kernel recorded for the peer with this process's own; a failed lookup
// counts as a different user.
bool peerIsThisUser(Protocol::socket& socket) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == ::getuid();
}

}  // namespace

struct AppSocket::Impl : std::enable_shared_from_this<Impl> {
  Impl(std::filesystem::path path, Handler handler) : path(std::move(path)), handler(std::move(handler)) {}

  std::filesystem::path path;
  Handler handler;
  std::optional<Protocol::acceptor> acceptor;

  Awaitable<void> acceptLoop() {
    // Keeps this object alive while the coroutine is suspended, even after the `AppSocket` that
    // started it is destroyed.
    auto self = shared_from_this();
    while (acceptor && acceptor->is_open()) {
      // When `stop` closes the acceptor, the pending accept fails and throws here, which ends the
      // loop; the detached spawn discards the exception.
      Protocol::socket socket = co_await acceptor->async_accept(asio::use_awaitable);
      // Spawned and not awaited, so a slow request does not hold up the next connection.
      asio::co_spawn(MainQueue::shared().executor(), serve(std::move(socket)), asio::detached);
    }
  }

  Awaitable<void> serve(Protocol::socket socket) {
    auto self = shared_from_this();
    if (!peerIsThisUser(socket)) {
      socketLog.error("refused a connection of another user");
      co_return;
    }
    asio::streambuf buffer(maximumLineBytes);
    std::size_t length = 0;
    try {
      // Fails when the buffer fills up without a newline, and also when the sender closes before
      // sending one.
      length = co_await asio::async_read_until(socket, buffer, '\n', asio::use_awaitable);
    } catch (const std::exception&) {
      socketLog.error("refused a request that is not one line of at most 64 KB");
      co_return;
    }
    // The length includes the newline, and the buffer may hold bytes beyond it, so the copy stops
    // one short of the length: "ping" plus newline gives 5, and the line is its first 4
    // characters.
    std::string line(asio::buffers_begin(buffer.data()),
                     asio::buffers_begin(buffer.data()) + static_cast<std::ptrdiff_t>(length) - 1);
    // Answered here, so a second app can tell a live socket from a leftover one.
    std::string reply = "pong";
    if (line != "ping") {
      const Handler serveLine = handler;
      reply = co_await serveLine(std::move(line));
    }
    try {
      co_await asio::async_write(socket, asio::buffer(reply + "\n"), asio::use_awaitable);
    } catch (const std::exception&) {
      // The sender went away before the reply; nothing is left to tell it.
    }
  }
};

std::filesystem::path AppSocket::pathIn(const std::filesystem::path& container) { return container / "app.socket"; }

std::optional<std::string> AppSocket::send(const std::filesystem::path& path, const std::string& line) {
  // Never run: only blocking calls are made on it, so the caller waits here for the reply without
  // needing the main queue.
  asio::io_context context;
  Protocol::socket socket(context);
  boost::system::error_code error;
  socket.connect(Protocol::endpoint(path.string()), error);
  if (error) return std::nullopt;
  asio::write(socket, asio::buffer(line + "\n"), error);
  if (error) return std::nullopt;
  asio::streambuf buffer(maximumLineBytes);
  const std::size_t length = asio::read_until(socket, buffer, '\n', error);
  if (error) return std::nullopt;
  return std::string(asio::buffers_begin(buffer.data()),
                     asio::buffers_begin(buffer.data()) + static_cast<std::ptrdiff_t>(length) - 1);
}

AppSocket::AppSocket(std::filesystem::path path, Handler handler)
    : impl(std::make_shared<Impl>(std::move(path), std::move(handler))) {}

AppSocket::~AppSocket() { stop(); }

void AppSocket::start() {
  const std::string where = impl->path.string();
  // Looks at the path itself and does not follow a link, so a dangling link also counts as
  // existing.
  if (std::filesystem::exists(std::filesystem::symlink_status(impl->path))) {
    // Any complete reply line proves a live server. No reply marks the file as a leftover, which
    // has to go because binding to an existing path fails.
    if (send(impl->path, "ping")) throw AppSocketError("another app is running on this home (" + where + ")");
    std::filesystem::remove(impl->path);
  }
  std::error_code folderError;
  // The error is not checked here: if the folder is still missing, the bind fails and is reported
  // below.
  std::filesystem::create_directories(impl->path.parent_path(), folderError);
  Protocol::acceptor acceptor(MainQueue::shared().context());
  boost::system::error_code error;
  acceptor.open(Protocol(), error);
  // Made owner-only from the start: no moment in which another user could connect.
  const mode_t previous = ::umask(0177);
  // A socket file is created with mode 0777 less the mask, so 0177 leaves 0600. The mask belongs
  // to the whole process, hence it is put back right after the bind.
  if (!error) acceptor.bind(Protocol::endpoint(where), error);
  ::umask(previous);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) throw AppSocketError("could not listen on " + where + ": " + error.message());
  // Stored only once listening has succeeded, so `stop` after a failed start finds no acceptor and
  // does not delete a socket file that another app is using.
  impl->acceptor.emplace(std::move(acceptor));
  asio::co_spawn(MainQueue::shared().executor(), impl->acceptLoop(), asio::detached);
}

void AppSocket::stop() {
  if (!impl->acceptor) return;
  boost::system::error_code ignored;
  impl->acceptor->close(ignored);
  impl->acceptor.reset();
  std::error_code removeError;
  std::filesystem::remove(impl->path, removeError);
}

}  // namespace quorvel
