/*
 * Formats the date with a day formatter that makeDayFormatter supplies anew on each call.
 */
#include "ui/theme/day_key_string.h"

#include "model/day_key.h"

namespace quorvel {

std::string dayKeyString(Date date) { return makeDayFormatter().format(date); }

}  // namespace quorvel
