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

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"
#include "platform/http/transport_error.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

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

}  // namespace quorvel
