/*
 * Sets OpenSSL up to verify the peer: the context gets the trusted store, and each connection gets
 * the host that the certificate must name. A setting that OpenSSL rejects throws a
 * `TransportError` instead of leaving the check out.
 */
#include "platform/http/tls_verification.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/ip/address.hpp>

#include "platform/http/transport_error.h"

namespace quorvel::tls {

namespace {

bool isAddress(const std::string& host) {
  boost::system::error_code error;
  boost::asio::ip::make_address(host, error);
  return !error;
}

}  // namespace

void trustSystemStore(ssl_ctx_st* context) {
  // Honours `SSL_CERT_FILE`, so a test must set it before this call.
  if (SSL_CTX_set_default_verify_paths(context) != 1)
    throw TransportError(TransportErrorKind::other, "could not load the system's certificate store");
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
}

void requireHostName(ssl_st* connection, const std::string& host) {
  X509_VERIFY_PARAM* parameters = SSL_get0_param(connection);
  // A wildcard must stand for a whole label: `*.host` can match, `a*.host` cannot.
  X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  const bool address = isAddress(host);
  const int accepted = address ? X509_VERIFY_PARAM_set1_ip_asc(parameters, host.c_str())
                               : X509_VERIFY_PARAM_set1_host(parameters, host.c_str(), host.size());
  if (accepted != 1) throw TransportError(TransportErrorKind::other, "cannot verify the host name " + host);
  // The server name extension carries DNS names only, so addresses are left out.
  if (!address) SSL_set_tlsext_host_name(connection, host.c_str());
  SSL_set_verify(connection, SSL_VERIFY_PEER, nullptr);
}

}  // namespace quorvel::tls
