#pragma once
// One HTTP request as the app makes it: method, absolute http or https URL, header
// fields in the order given, the whole body, and the time allowed for the exchange.
//
//   HttpRequest request{.method = "POST", .url = endpoint, .body = json, .timeoutSeconds = 150};
//   request.headers.push_back({"Content-Type", "application/json"});

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel {

struct HttpHeader {
  std::string name;
  std::string value;

  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  // From the start of the exchange to the last byte of the reply.
  double timeoutSeconds = 60;
  // A reply body larger than this ends the exchange with an error instead of filling memory.
  std::size_t maximumResponseBytes = 64 * 1024 * 1024;
};

}  // namespace quorvel
