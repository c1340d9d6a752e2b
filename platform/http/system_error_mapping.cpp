/*
 * Sorts a failed operation's error code into a `TransportErrorKind`, looking first at the code's
 * category and then at single values, and joins the kind with the code's own message.
 */
#include "platform/http/system_error_mapping.h"

#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/http/error.hpp>

namespace quorvel {

namespace {

TransportErrorKind kindOf(const boost::system::error_code& error) {
  namespace asioError = boost::asio::error;
  // Any HTTP error value would do here: it is made into a code only to reach the category that all
  // of Beast's HTTP errors share.
  if (error.category() == boost::beast::http::make_error_code(boost::beast::http::error::end_of_stream).category()) {
    // The stream closing before a reply is a lost connection; anything else the parser
    // rejects means the bytes were not an HTTP response.
    if (error == boost::beast::http::error::end_of_stream || error == boost::beast::http::error::partial_message ||
        error == boost::beast::http::error::body_limit)
      return TransportErrorKind::other;
    // A malformed version in the status line, for example, ends up here.
    return TransportErrorKind::badServerResponse;
  }
  if (error == asioError::host_not_found || error == asioError::host_not_found_try_again ||
      error == asioError::connection_refused || error == asioError::host_unreachable || error == asioError::no_data)
    return TransportErrorKind::cannotConnect;
  if (error == asioError::network_unreachable || error == asioError::network_down)
    return TransportErrorKind::notConnected;
  if (error == asioError::timed_out) return TransportErrorKind::timedOut;
  // TLS failures land here too, a refused certificate among them, so only the message tells them
  // apart.
  return TransportErrorKind::other;
}

}  // namespace

TransportError transportErrorFor(const boost::system::error_code& error) {
  return TransportError(kindOf(error), error.message());
}

}  // namespace quorvel
