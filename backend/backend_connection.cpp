/*
 * Builds requests that carry the project's URL, key and time limit, and passes them to the HTTP
 * client. Replies are handed back as they come, so judging the status is left to the caller.
 */
#include "backend/backend_connection.h"

namespace quorvel {

// `http` is kept by reference and must outlive the connection.
BackendConnection::BackendConnection(BackendConfiguration configuration, HttpClient& http)
    : settings(std::move(configuration)), http(http) {
  while (!settings.projectURL.empty() && settings.projectURL.back() == '/') settings.projectURL.pop_back();
}

HttpRequest BackendConnection::request(std::string method, std::string_view path, std::string_view bearer) const {
  HttpRequest request;
  request.method = std::move(method);
  request.url = settings.projectURL + std::string(path);
  request.timeoutSeconds = backendRequestTimeoutSeconds;
  request.headers.push_back({"apikey", settings.publishableKey});
  request.headers.push_back(
      {"Authorization", "Bearer " + std::string(bearer.empty() ? std::string_view(settings.publishableKey) : bearer)});
  return request;
}

Awaitable<HttpResponse> BackendConnection::send(HttpRequest request) const {
  co_return co_await http.send(std::move(request));
}

std::string percentEncoded(std::string_view text) {
  static constexpr char hexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char character : text) {
    // std::isalnum is undefined for negative values, which a plain char can hold for bytes above
    // 0x7F.
    const auto byte = static_cast<unsigned char>(character);
    if (std::isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      encoded += character;
    } else {
      // A two-byte "é" (C3 A9) becomes "%C3%A9". A "/" becomes "%2F", so a path is encoded segment
      // by segment.
      encoded += '%';
      encoded += hexDigits[byte >> 4];
      encoded += hexDigits[byte & 0xF];
    }
  }
  return encoded;
}

}  // namespace quorvel
