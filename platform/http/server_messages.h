#pragma once
// What an HTTP/1.1 server reads and writes on a connection, compiled here once for every
// server of the project over the one stream type: Beast's reads and writes are templates
// that made each server's source one of the heaviest compiles of the build.
//
//   http::request_parser<http::string_body> parser;
//   co_await readRequestHeader(stream, buffer, parser, error);
//   while (!error && !parser.is_done()) co_await readRequestSome(stream, buffer, parser, error);
//   co_await writeResponse(stream, response, ReplyPart::whole, error);

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/system/error_code.hpp>

#include "platform/http/transport_stream.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

using ServerRequest = boost::beast::http::request<boost::beast::http::string_body>;
using ServerRequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;
using ServerResponse = boost::beast::http::response<boost::beast::http::string_body>;

// Reads a request's start line and headers into `parser`, taking bytes from `buffer` first.
Awaitable<void> readRequestHeader(TransportStream& stream, boost::beast::flat_buffer& buffer,
                                  ServerRequestParser& parser, boost::system::error_code& error);
// Reads what comes next of the request's body.
Awaitable<void> readRequestSome(TransportStream& stream, boost::beast::flat_buffer& buffer, ServerRequestParser& parser,
                                boost::system::error_code& error);
// Reads a whole request, its body within the parser's default limit.
Awaitable<void> readRequest(TransportStream& stream, boost::beast::flat_buffer& buffer, ServerRequest& request,
                            boost::system::error_code& error);

// A reply to HEAD has the headers of the GET reply, Content-Length included, and no body:
// bytes after the headers would be read as the next reply on a kept-alive connection.
enum class ReplyPart { whole, headersOnly };

// Writes the response as its header's bytes, then its body, in one write of two buffers; its
// Content-Length must be set (`prepare_payload`).
Awaitable<void> writeResponse(TransportStream& stream, const ServerResponse& response, ReplyPart part,
                              boost::system::error_code& error);

}  // namespace quorvel
