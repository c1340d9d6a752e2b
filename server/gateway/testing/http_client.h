#pragma once
// A blocking HTTP/1.1 client for the integration tests, one kept-alive
// connection to the gateway on 127.0.0.1, from another loopback address
// (127.0.0.2 …) when a test needs callers the gateway tells apart.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/json.h"

namespace quorvel::server::testing {

struct HttpReply {
  unsigned status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  nlohmann::json json() const;  // throws with the body in the message when it is not JSON
  std::optional<std::string> header(const std::string& name) const;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
  explicit HttpClient(unsigned short port, std::string localAddress = {});
  ~HttpClient();

  // `target` is the path with its (already encoded) query.
  HttpReply send(const std::string& method, const std::string& target, const Headers& headers = {},
                 const std::string& body = {});

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Percent-encodes a query value.
std::string encode(const std::string& value);

}  // namespace quorvel::server::testing
