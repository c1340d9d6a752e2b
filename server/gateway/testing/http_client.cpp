/*
 * Sends blocking HTTP requests over one connection that is opened on the first send and reused
 * while the server allows it. The connected flag drives this: a failure or a reply that ends
 * keep-alive closes the socket and clears it, and the next attempt connects again. The stream is
 * used without a lock, so one client belongs to one thread at a time.
 */
#include "server/gateway/testing/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <stdexcept>

namespace quorvel::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

nlohmann::json HttpReply::json() const {
  // Parsing without exceptions lets the error below carry the status and the body.
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded()) throw std::runtime_error("Not JSON (status " + std::to_string(status) + "): " + body);
  return parsed;
}

std::optional<std::string> HttpReply::header(const std::string& name) const {
  // Header names ignore case; of a repeated header the first value is returned.
  for (const auto& [key, value] : headers)
    if (beast::iequals(key, name)) return value;
  return std::nullopt;
}

struct HttpClient::Impl {
  asio::io_context context;
  beast::tcp_stream stream{context};
  unsigned short port;
  std::string localAddress;
  bool connected = false;

  void connect() {
    if (!localAddress.empty()) {
      // A socket must be open before it can be bound. Port 0 lets the system choose the local
      // port.
      stream.socket().open(asio::ip::tcp::v4());
      stream.socket().bind(asio::ip::tcp::endpoint(asio::ip::make_address(localAddress), 0));
    }
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    connected = true;
  }
};

HttpClient::HttpClient(unsigned short port, std::string localAddress) : impl(std::make_unique<Impl>()) {
  impl->port = port;
  impl->localAddress = std::move(localAddress);
}

HttpClient::~HttpClient() = default;

HttpReply HttpClient::send(const std::string& method, const std::string& target, const Headers& headers,
                           const std::string& body) {
  // The second attempt covers a kept-alive connection that the server closed in the meantime. A
  // request whose reply was lost is sent again, so it may run twice.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!impl->connected) impl->connect();
    http::request<http::string_body> request{http::string_to_verb(method), target, 11};
    request.set(http::field::host, "127.0.0.1");
    // set replaces, so a caller's Host wins over the default and a repeated name keeps its last
    // value.
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    // Derives Content-Length from the body, so it has to follow the assignment above.
    request.prepare_payload();
    request.keep_alive(true);
    beast::error_code error;
    http::write(impl->stream, request, error);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(256 * 1024 * 1024);
    // A reply to HEAD announces the GET reply's length but carries no body.
    parser.skip(method == "HEAD");
    if (!error) http::read(impl->stream, buffer, parser, error);
    if (error) {
      // The server closes a connection after some replies; reconnect once.
      beast::error_code ignored;
      impl->stream.socket().close(ignored);
      impl->connected = false;
      // A reply over the size limit would be just as large the second time, so it is not retried.
      if (attempt == 0 && error != http::error::body_limit) continue;
      throw std::runtime_error("HTTP " + method + " " + target + " failed: " + error.message());
    }
    auto& response = parser.get();
    HttpReply reply;
    reply.status = response.result_int();
    for (const auto& field : response)
      reply.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    reply.body = response.body();
    if (!response.keep_alive()) {
      beast::error_code ignored;
      impl->stream.socket().close(ignored);
      impl->connected = false;
    }
    return reply;
  }
  throw std::logic_error("unreachable");
}

std::string encode(const std::string& value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string encoded;
  // Unsigned bytes keep the shift and the table index in range: a space becomes %20, and é, two
  // bytes in UTF-8, becomes %C3%A9.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') encoded += static_cast<char>(c);
    else {
      encoded += '%';
      encoded += digits[c >> 4];
      encoded += digits[c & 0xf];
    }
  }
  return encoded;
}

}  // namespace quorvel::server::testing
