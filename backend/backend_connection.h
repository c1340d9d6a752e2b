#pragma once
// The one HTTP path to the project: every request carries the publishable key as
// "apikey" and a bearer token (the user's access token, or the key when signed out).
// The families of the client (auth, tables, storage, functions) build on it.

#include <string>
#include <string_view>
#include <vector>

#include "backend/backend_configuration.h"
#include "platform/http/http_client.h"
#include "platform/http/transport_error.h"

namespace quorvel {

// The service's limit on one call; an edge function may run that long.
inline constexpr double backendRequestTimeoutSeconds = 150;

class BackendConnection {
public:
  explicit BackendConnection(BackendConfiguration configuration, HttpClient& http = HttpClient::shared());

  const BackendConfiguration& configuration() const { return settings; }

  // `path` starts with "/" and holds any query; `bearer` empty means the publishable key.
  HttpRequest request(std::string method, std::string_view path, std::string_view bearer) const;
  Awaitable<HttpResponse> send(HttpRequest request) const;

private:
  BackendConfiguration settings;
  HttpClient& http;
};

// Percent-encodes every byte outside the unreserved set, for one query value or path segment.
std::string percentEncoded(std::string_view text);

}  // namespace quorvel
