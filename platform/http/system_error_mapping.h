#pragma once
// How a failed network operation becomes a `TransportError`, the same way for HTTP and
// WebSocket connections. The system's own text is kept.

#include <boost/system/error_code.hpp>

#include "platform/http/transport_error.h"

namespace quorvel {

TransportError transportErrorFor(const boost::system::error_code& error);

}  // namespace quorvel
