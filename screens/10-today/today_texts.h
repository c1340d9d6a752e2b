#pragma once
// Small texts the Today screen and its cards share: a minute of the day as "%02d:%02d",
// the time a class row shows (its start, "All day" or "→ end" for the days of an event
// over several days), a meetup's start in the user's locale, and the medium footnote font of their secondary
// lines. The first word of a name, as people are greeted and listed, is the model's
// firstWord, which this header brings along.
//
//   firstWord("Ana  Sousa")   -> "Ana"
//   minuteText(630)           -> "10:30"
//   meetupStartText(start)    -> "Tue 6:30 PM" in English, "ter., 18:30" in Portuguese

#include <string>

#include "model/class_item.h"
#include "model/name_words.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/font.h"

namespace quorvel {

std::string minuteText(int minute);

std::string classTimeText(const ClassItem& item);

inline Font footnoteMedium() { return Font::system(TextStyle::footnote).weight(FontWeight::medium); }

// The abbreviated weekday, the hour (with the day-period marker where the locale uses
// one) and the minute, in the user's locale, calendar and time zone.
std::string meetupStartText(Date start);

}  // namespace quorvel
