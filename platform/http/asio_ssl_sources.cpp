// Asio's compiled TLS code, built once here for the programs that link OpenSSL (see
// platform/runtime/asio_sources.cpp).
#include <boost/asio/ssl/impl/src.hpp>
