#pragma once
// Small texts the Today screen and its cards share: the first word of a name, as people
// are greeted and listed (split at the space character, empty pieces dropped; none when
// the name has no word), a minute of the day as "%02d:%02d", and a meetup's start in
// the user's locale.
//
//   firstWord("Ana  Sousa")   -> "Ana"
//   minuteText(630)           -> "10:30"
//   meetupStartText(start)    -> "Tue 6:30 PM" in English, "ter., 18:30" in Portuguese

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace quorvel {

std::optional<std::string> firstWord(std::string_view name);

std::string minuteText(int minute);

// The abbreviated weekday, the hour (with the day-period marker where the locale uses
// one) and the minute, in the user's locale, calendar and time zone.
std::string meetupStartText(Date start);

}  // namespace quorvel
