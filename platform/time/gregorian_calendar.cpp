/*
 * Builds ICU Gregorian calendars with fixed rules for DST gaps and overlaps, and forces the
 * Gregorian calendar onto a locale.
 */
#include "platform/time/gregorian_calendar.h"

#include <stdexcept>

#include <unicode/gregocal.h>

namespace quorvel {

std::unique_ptr<icu::Calendar> makeGregorianCalendar(icu::TimeZone* adoptedZone, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  // The calendar takes ownership of `adoptedZone`; the caller must not delete it.
  auto calendar = std::make_unique<icu::GregorianCalendar>(adoptedZone, locale, status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU calendar: ") + u_errorName(status));
  // In a gap from 02:00 to 03:00, 02:30 becomes 03:00.
  calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
  return calendar;
}

icu::Locale gregorianLocale(const icu::Locale& locale) {
  icu::Locale result = locale;
  UErrorCode status = U_ZERO_ERROR;
  result.setKeywordValue("calendar", "gregorian", status);
  return result;
}

}  // namespace quorvel
