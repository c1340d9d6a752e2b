#pragma once
// Internal to platform/time: the one way this folder builds an ICU calendar, and
// the conversion between `Date` and ICU's milliseconds since 1970.

#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "platform/foundation/date.h"

namespace quorvel {

// A lenient Gregorian calendar (whatever calendar system the locale names) with the
// locale's week data. A wall time skipped by a DST change resolves to the next valid
// time; a wall time that happens twice resolves to the first.
std::unique_ptr<icu::Calendar> makeGregorianCalendar(icu::TimeZone* adoptedZone, const icu::Locale& locale);

// The locale with its calendar keyword set to "gregorian", for formats and patterns.
icu::Locale gregorianLocale(const icu::Locale& locale);

inline UDate toUDate(Date date) { return date.unixSeconds() * 1000.0; }
inline Date toDate(UDate milliseconds) { return Date::fromUnixSeconds(milliseconds / 1000.0); }

}  // namespace quorvel
