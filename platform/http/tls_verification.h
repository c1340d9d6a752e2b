#pragma once
// The one TLS client policy of the app: trust the system store (OpenSSL's default
// paths, which `SSL_CERT_FILE` and `SSL_CERT_DIR` can point elsewhere) and require a
// valid certificate for the host the URL names. Takes OpenSSL's own handles, so callers
// keep their Asio types in their .cpp files.

#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace quorvel::tls {

// Loads the system store and requires peer verification on every connection of the context.
void trustSystemStore(ssl_ctx_st* context);

// Requires the peer's certificate to name `host` (a DNS name or an IP address) and sends
// the name for servers that host several.
void requireHostName(ssl_st* connection, const std::string& host);

}  // namespace quorvel::tls
