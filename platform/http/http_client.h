#pragma once
// HTTP/1.1 over TCP or TLS on the calling task's executor (the main queue), one
// connection per request. TLS verifies the server's certificate against the system
// store and its host name; there is no way to turn that off.
//
// `onProgress` runs after each part of the body has been handed to the network, with
// the bytes sent so far and the body's length, so "the first time the bytes sent reach
// the bytes expected" is a call whose two numbers are equal; a connection that drops
// before the last byte never makes that call.
//
//   HttpResponse reply = co_await HttpClient::shared().send(request, [&](auto sent, auto expected) {
//     if (sent == expected) onUploaded();
//   });
//
// Failures without a complete reply throw `TransportError`; cancelling the task throws
// one of kind `cancelled`. Every status, 4xx and 5xx included, is a reply.
//
// Its request and reply code also serves a caller that sends many requests over one
// kept-alive connection (`writeRequest`, `readResponse`).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/http/endpoint.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"
#include "platform/http/transport_error.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class TransportStream;

using UploadProgress = std::function<void(std::uint64_t bytesSent, std::uint64_t bytesExpected)>;

class HttpClient {
public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client the app shares, as the system's shared URL session.
  static HttpClient& shared();

  Awaitable<HttpResponse> send(HttpRequest request, UploadProgress onProgress = {});

private:
  struct TlsContext;
  std::unique_ptr<TlsContext> tls;
};

// The request's method, headers and body over a connection open to the `endpoint` parsed from
// its URL, which names the target and the Host header; `onProgress` as `send` calls it. With
// `readResponse`, for a caller that keeps the connection: neither keeps the request's time
// limit (closing the stream ends them), and failures throw `boost::system::system_error`, a
// reply larger than `maximumBytes` one of `boost::beast::http::error::body_limit`.
//
//   co_await writeRequest(stream, parseEndpoint(request.url, "http", "https"), request);
//   HttpResponse reply = co_await readResponse(stream, request.maximumResponseBytes);
Awaitable<void> writeRequest(TransportStream& stream, const Endpoint& endpoint, const HttpRequest& request,
                             const UploadProgress& onProgress = {});
// One whole reply. Bytes read past its end stay on the stream for the next.
Awaitable<HttpResponse> readResponse(TransportStream& stream, std::size_t maximumBytes);

}  // namespace quorvel
