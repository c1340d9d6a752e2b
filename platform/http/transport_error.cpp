/*
 * Gives each transport failure kind the text that TransportError puts before the system's message,
 * and raises the cancelled kind with a CancellationError nested inside it.
 */
#include "platform/http/transport_error.h"

#include <exception>

#include "platform/runtime/task.h"

namespace quorvel {

std::string_view transportErrorKindName(TransportErrorKind kind) {
  switch (kind) {
    case TransportErrorKind::cancelled: return "cancelled";
    case TransportErrorKind::timedOut: return "timed out";
    case TransportErrorKind::notConnected: return "not connected";
    case TransportErrorKind::cannotConnect: return "cannot connect";
    case TransportErrorKind::badServerResponse: return "bad server response";
    case TransportErrorKind::other: return "transport error";
  }
  return "transport error";
}

void throwCancelledTransportError(std::string systemMessage) {
  try {
    // `std::throw_with_nested` captures the exception being handled, so this one must be thrown
    // and caught before the transport error is raised.
    throw CancellationError();
  } catch (const CancellationError&) {
    std::throw_with_nested(TransportError(TransportErrorKind::cancelled, std::move(systemMessage)));
  }
}

}  // namespace quorvel
