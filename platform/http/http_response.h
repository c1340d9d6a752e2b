#pragma once
// The whole reply to an `HttpRequest`: status, header fields as received, and body.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_request.h"

namespace quorvel {

struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;
  std::string body;

  // The first field of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
  bool isSuccess() const { return status >= 200 && status < 300; }
};

}  // namespace quorvel
