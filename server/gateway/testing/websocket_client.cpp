#include "server/gateway/testing/websocket_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace quorvel::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

struct WebSocketClient::Impl {
  asio::io_context context;
  websocket::stream<beast::tcp_stream> stream{context};
  beast::flat_buffer buffer;
  std::thread reader;
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> messages;
  bool ended = false;

  void readNext() {
    stream.async_read(buffer, [this](beast::error_code error, size_t) {
      std::lock_guard lock(mutex);
      if (error) {
        ended = true;
      } else {
        messages.push_back(beast::buffers_to_string(buffer.data()));
        buffer.consume(buffer.size());
      }
      arrived.notify_all();
      if (!error) readNext();
    });
  }
};

WebSocketClient::WebSocketClient(unsigned short port, const std::string& target) : impl(std::make_unique<Impl>()) {
  beast::get_lowest_layer(impl->stream).connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  impl->stream.handshake("127.0.0.1:" + std::to_string(port), target);
  impl->readNext();
  impl->reader = std::thread([this] { impl->context.run(); });
}

WebSocketClient::~WebSocketClient() {
  asio::post(impl->context, [this] { beast::get_lowest_layer(impl->stream).close(); });
  impl->reader.join();
}

void WebSocketClient::send(const nlohmann::json& message) {
  std::promise<beast::error_code> written;
  std::string text = message.dump();
  asio::post(impl->context, [&] {
    impl->stream.text(true);
    impl->stream.async_write(asio::buffer(text), [&](beast::error_code error, size_t) { written.set_value(error); });
  });
  if (auto error = written.get_future().get())
    throw std::runtime_error("Sending over the WebSocket failed: " + error.message());
}

std::optional<nlohmann::json> WebSocketClient::next(std::chrono::seconds wait) {
  std::unique_lock lock(impl->mutex);
  impl->arrived.wait_for(lock, wait, [&] { return !impl->messages.empty() || impl->ended; });
  if (impl->messages.empty()) return std::nullopt;
  auto message = nlohmann::json::parse(impl->messages.front());
  impl->messages.pop_front();
  return message;
}

bool WebSocketClient::closed(std::chrono::seconds wait) {
  std::unique_lock lock(impl->mutex);
  return impl->arrived.wait_for(lock, wait, [&] { return impl->messages.empty() && impl->ended; });
}

}  // namespace quorvel::server::testing
