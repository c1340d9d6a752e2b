/*
 * Runs all stream work after the initial connect on one reader thread, while the test thread calls
 * in and blocks for results. Promises carry the outcome of the handshake and of each send; a queue
 * guarded by a mutex carries the received messages. Closing the transport makes the pending read
 * fail, which ends the read loop and lets the thread finish.
 */
#include "server/gateway/testing/websocket_client.h"

#include "platform/websocket/websocket_stream.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace quorvel::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;

struct WebSocketClient::Impl {
  // Declared before the stream, which is built from this context's executor.
  asio::io_context context;
  WebSocketStream stream{context.get_executor()};
  std::thread reader;
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> messages;
  bool ended = false;

  // The opening handshake, answered through `opened`, then every message until the connection ends.
  static Awaitable<void> openAndRead(Impl& self, std::string host, std::string target,
                                     std::promise<boost::system::error_code>& opened) {
    boost::system::error_code error;
    co_await self.stream.handshake(host, target, {}, error);
    opened.set_value(error);
    while (!error) {
      beast::flat_buffer buffer;
      co_await self.stream.read(buffer, error);
      std::lock_guard lock(self.mutex);
      // The end is recorded under the same lock as the messages, so a waiter sees both in step.
      if (error) self.ended = true;
      else self.messages.push_back(beast::buffers_to_string(buffer.data()));
      self.arrived.notify_all();
    }
  }

  // Holds references only: the sender must keep the text and the promise alive until the result is
  // set.
  static Awaitable<void> write(Impl& self, const std::string& text, std::promise<boost::system::error_code>& written) {
    boost::system::error_code error;
    co_await self.stream.writeText(asio::buffer(text), error);
    written.set_value(error);
  }
};

WebSocketClient::WebSocketClient(unsigned short port, const std::string& target) : impl(std::make_unique<Impl>()) {
  impl->stream.transport().tcp().connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  std::promise<boost::system::error_code> opened;
  asio::co_spawn(impl->context, Impl::openAndRead(*impl, "127.0.0.1:" + std::to_string(port), target, opened),
                 asio::detached);
  // Started after co_spawn, because run() returns at once when the context has no work.
  impl->reader = std::thread([this] { impl->context.run(); });
  if (auto error = opened.get_future().get()) {
    // A failed handshake skips the read loop, so run() ends. The join is needed here because the
    // destructor does not run when a constructor throws, and destroying a joinable thread
    // terminates the program.
    impl->reader.join();
    throw boost::system::system_error(error, "The WebSocket upgrade failed");
  }
}

WebSocketClient::~WebSocketClient() {
  // Posted so that the stream is closed on the thread that reads it.
  asio::post(impl->context, [this] { impl->stream.transport().close(); });
  impl->reader.join();
}

void WebSocketClient::send(const nlohmann::json& message) {
  std::promise<boost::system::error_code> written;
  const std::string text = message.dump();
  asio::co_spawn(impl->context, Impl::write(*impl, text, written), asio::detached);
  if (auto error = written.get_future().get())
    throw std::runtime_error("Sending over the WebSocket failed: " + error.message());
}

std::optional<nlohmann::json> WebSocketClient::next(std::chrono::seconds wait) {
  std::unique_lock lock(impl->mutex);
  impl->arrived.wait_for(lock, wait, [&] { return !impl->messages.empty() || impl->ended; });
  // Messages queued before the connection ended are still handed out; only an empty queue gives
  // nothing.
  if (impl->messages.empty()) return std::nullopt;
  auto message = nlohmann::json::parse(impl->messages.front());
  impl->messages.pop_front();
  return message;
}

// An unread message keeps this false even after the connection has ended.
bool WebSocketClient::closed(std::chrono::seconds wait) {
  std::unique_lock lock(impl->mutex);
  return impl->arrived.wait_for(lock, wait, [&] { return impl->messages.empty() && impl->ended; });
}

}  // namespace quorvel::server::testing
