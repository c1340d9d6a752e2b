#pragma once
// The cafeteria menu's day keys: the day of a date in the device's time zone as
// "yyyy-MM-dd", Gregorian and POSIX whatever the user's locale and calendar.
//
//   std::string today = dayKeyString(Clock::shared().now());

#include <string>

#include "platform/foundation/date.h"

namespace quorvel {

std::string dayKeyString(Date date);

}  // namespace quorvel
