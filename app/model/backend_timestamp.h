#pragma once
// The backend's timestamps (a chat message's `created_at`) as dates. The backend may
// write more than three fraction digits; those are cut to milliseconds. Never fails:
// a text that still does not read is taken as now (the shared clock's now).
//
//   message.sentAt = parseBackendTimestamp(row.created_at);

#include <string_view>

#include "platform/foundation/date.h"

namespace quorvel {

Date parseBackendTimestamp(std::string_view text);

}  // namespace quorvel
