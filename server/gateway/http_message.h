#pragma once
// The gateway's own view of an HTTP exchange, so that handlers need no
// network library: a parsed request and the response a handler gives back.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/json.h"

namespace quorvel::server {

struct HttpRequest {
  std::string method;
  // Percent-decoded path segments; "/rest/v1/profiles" is {"rest", "v1", "profiles"}.
  std::vector<std::string> segments;
  // Percent-decoded query parameters in their order.
  std::vector<std::pair<std::string, std::string>> query;
  // Header names in lower case.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;

  std::optional<std::string> header(std::string_view lowerCaseName) const;
  std::optional<std::string> queryValue(std::string_view name) const;
  std::string path() const;
  // The segments after `prefix`, or nothing when the path does not start with it:
  // after {"rest", "v1"}, "/rest/v1/profiles" leaves {"profiles"}.
  std::optional<std::vector<std::string>> segmentsAfter(std::initializer_list<std::string_view> prefix) const;
};

struct HttpResponse {
  unsigned status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  static HttpResponse json(unsigned status, std::string body);
  static HttpResponse json(unsigned status, const nlohmann::json& body) { return json(status, body.dump()); }
  static HttpResponse empty(unsigned status);
};

}  // namespace quorvel::server
