/*
 * Builds the meetup date texts by joining the output of shared formatters with fixed patterns and
 * languages. Each formatter is a function-local static: the first call makes it, and later calls
 * hand out a reference to the same one. The text functions reach them through these accessors.
 */
#include "stores/meetup_texts.h"

#include "platform/time/calendar.h"

namespace quorvel {

namespace {

constexpr std::string_view separator = " \u00B7 ";

}  // namespace

const DateFormat& meetupDayFormatter() {
  static const DateFormat formatter = DateFormat::fixed("EEEE d MMM", "en_US");
  return formatter;
}

const DateFormat& meetupTimeFormatter() {
  static const DateFormat formatter = DateFormat::fixed("HH:mm", "en_US_POSIX");
  return formatter;
}

const DateFormat& meetupMonthFormatter() {
  static const DateFormat formatter = DateFormat::fixed("MMM", "en_US");
  return formatter;
}

const DateFormat& meetupDayNumberFormatter() {
  static const DateFormat formatter = DateFormat::fixed("d", "en_US_POSIX");
  return formatter;
}

const DateFormat& meetupWeekdayFormatter() {
  static const DateFormat formatter = DateFormat::fixed("EEEE", "en_US");
  return formatter;
}

std::string meetupDayTimeText(Date date) {
  return meetupDayFormatter().format(date) + std::string(separator) + meetupTimeFormatter().format(date);
}

std::string meetupTimeRangeText(Date start, Date end) {
  return meetupTimeFormatter().format(start) + "\u2013" + meetupTimeFormatter().format(end);
}

std::string relativeDayTimeLabel(Date date, Date now) {
  const int days = Calendar::current().daysBetween(now, date);
  std::string day;
  // Weekday names stop at 6 because day 7 would repeat the name of today. Negative counts match
  // none of the first three cases, so past days get the full day text too.
  if (days == 0) day = "Today";
  else if (days == 1) day = "Tomorrow";
  else if (days >= 2 && days <= 6) day = meetupWeekdayFormatter().format(date);
  else day = meetupDayFormatter().format(date);
  return day + std::string(separator) + meetupTimeFormatter().format(date);
}

}  // namespace quorvel
