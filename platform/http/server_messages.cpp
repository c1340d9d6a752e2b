/*
 * Reads requests and writes replies on a server connection as coroutines that report failure
 * through `error` instead of throwing. The caller owns the stream, the buffer and the parser, and
 * they must live until the awaited call ends. The same buffer has to be passed for every read on a
 * connection, because one read can take bytes that belong to what follows.
 */
#include "platform/http/server_messages.h"

#include <array>
#include <sstream>
#include <string>

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace quorvel {

namespace asio = boost::asio;
namespace http = boost::beast::http;

Awaitable<void> readRequestHeader(TransportStream& stream, boost::beast::flat_buffer& buffer,
                                  ServerRequestParser& parser, boost::system::error_code& error) {
  co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, error));
}

Awaitable<void> readRequestSome(TransportStream& stream, boost::beast::flat_buffer& buffer, ServerRequestParser& parser,
                                boost::system::error_code& error) {
  // One call may bring only a part of the body, so the caller repeats it until the parser is done.
  co_await http::async_read_some(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, error));
}

Awaitable<void> readRequest(TransportStream& stream, boost::beast::flat_buffer& buffer, ServerRequest& request,
                            boost::system::error_code& error) {
  co_await http::async_read(stream, buffer, request, asio::redirect_error(asio::use_awaitable, error));
}

// Beast's own writes compile a socket operation for each shape of buffers a message can take.
Awaitable<void> writeResponse(TransportStream& stream, const ServerResponse& response, ReplyPart part,
                              boost::system::error_code& error) {
  std::ostringstream header;
  // Prints the status line, the fields and the blank line that ends them.
  header << response.base();
  // Kept as a local of the coroutine, since the buffers below only point at these bytes while the
  // write is suspended.
  const std::string headerBytes = std::move(header).str();
  const std::array<asio::const_buffer, 2> bytes{
      asio::buffer(headerBytes), part == ReplyPart::headersOnly ? asio::const_buffer() : asio::buffer(response.body())};
  co_await asio::async_write(stream, bytes, asio::redirect_error(asio::use_awaitable, error));
}

}  // namespace quorvel
