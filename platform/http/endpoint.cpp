/*
 * Turns URL text into the pieces for connecting and for the request line, throwing TransportError
 * at the first check that fails, before any network use.
 */
#include "platform/http/endpoint.h"

#include <boost/url/parse.hpp>

#include "platform/http/transport_error.h"

namespace quorvel {

Endpoint parseEndpoint(std::string_view url, std::string_view plainScheme, std::string_view secureScheme) {
  auto parsed = boost::urls::parse_uri(url);
  if (!parsed) throw TransportError(TransportErrorKind::other, "not a URL: " + parsed.error().message());
  const std::string scheme = parsed->scheme();
  Endpoint endpoint;
  if (scheme == secureScheme) {
    endpoint.secure = true;
  } else if (scheme != plainScheme) {
    throw TransportError(TransportErrorKind::other, "unsupported URL scheme \"" + scheme + "\"");
  }
  // A host written as [::1] becomes ::1 here for the resolver; hostHeader below keeps the
  // brackets.
  endpoint.host = parsed->host_address();
  if (endpoint.host.empty()) throw TransportError(TransportErrorKind::other, "the URL names no host");
  endpoint.port = parsed->has_port() ? std::string(parsed->port()) : (endpoint.secure ? "443" : "80");
  endpoint.hostHeader = parsed->encoded_host_and_port();
  endpoint.target = parsed->encoded_target();
  // A target of ?a=1 becomes /?a=1, since the request line needs a leading slash.
  if (endpoint.target.empty() || endpoint.target.front() != '/') endpoint.target.insert(0, "/");
  return endpoint;
}

}  // namespace quorvel
