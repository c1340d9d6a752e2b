#pragma once
// Where a URL points, in the parts a connection needs. Shared by the HTTP and the
// WebSocket clients, so both read URLs the same way (Boost.URL, RFC 3986).

#include <string>
#include <string_view>

namespace quorvel {

struct Endpoint {
  bool secure = false;
  std::string host;        // without brackets for IPv6 literals
  std::string port;        // the default of the scheme when the URL names none
  std::string hostHeader;  // host, and port when the URL names one
  std::string target;      // path and query, "/" when empty
};

// `plainScheme` and `secureScheme` are "http" and "https", or "ws" and "wss". Throws
// `TransportError` of kind `other` for a text that is not such a URL.
Endpoint parseEndpoint(std::string_view url, std::string_view plainScheme, std::string_view secureScheme);

}  // namespace quorvel
