#pragma once
// A request that got no complete HTTP reply: the platform's URL-loading error. The
// kind is what callers branch on; the message keeps the system's own error text.
//
//   catch (const TransportError& error) {
//     if (error.kind == TransportErrorKind::cancelled) throw;
//     return ScanFailure::offline;
//   }

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

enum class TransportErrorKind {
  cancelled,          // the calling task was cancelled
  timedOut,           // the request's time allowance ran out
  notConnected,       // no network to send on
  cannotConnect,      // host unknown, refused or unreachable
  badServerResponse,  // the reply is not an HTTP response
  other,              // connection lost, TLS failure, bad URL, reply too large ...
};

std::string_view transportErrorKindName(TransportErrorKind kind);

class TransportError : public std::runtime_error {
public:
  TransportError(TransportErrorKind kind, std::string systemMessage)
      : std::runtime_error(std::string(transportErrorKindName(kind)) + ": " + systemMessage),
        kind(kind),
        systemMessage(std::move(systemMessage)) {}

  TransportErrorKind kind;
  std::string systemMessage;
};

// Throws the `cancelled` error for a request or connection whose task was cancelled,
// nested on a `CancellationError` so that `isCancellation` knows it too.
[[noreturn]] void throwCancelledTransportError(std::string systemMessage);

}  // namespace quorvel
