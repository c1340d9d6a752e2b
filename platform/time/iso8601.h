#pragma once
// ISO 8601 internet date-times with the platform formatter's exact acceptance rules.
//
//   iso8601::format(date)                       -> "2025-03-04T12:30:00Z" (UTC, whole seconds)
//   iso8601::parseFractional("...T10:00:00.123Z") requires a fraction of 1 to 3 digits
//   iso8601::parsePlain("...T10:00:00+02:00")   rejects a fraction
// Zones are "Z" or "+hh:mm"/"-hh:mm"; anything else does not parse.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace quorvel::iso8601 {

std::string format(Date date);
std::optional<Date> parseFractional(std::string_view text);
std::optional<Date> parsePlain(std::string_view text);

}  // namespace quorvel::iso8601
