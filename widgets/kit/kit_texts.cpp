/*
 * Formats moments for the widgets through the current calendar; relativeDayTimeText picks a day
 * name and appends hourMinuteText.
 */
#include "widgets/kit/kit_texts.h"

#include <cstdio>

#include "platform/time/calendar.h"
#include "platform/time/date_format.h"

namespace quorvel {

std::string hourMinuteText(Date date) {
  const DateComponents parts = Calendar::current().components(date);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(parts.hour), static_cast<int>(parts.minute));
  return text;
}

std::string relativeDayTimeText(Date date, Date reference) {
  // Counts calendar days, not spans of 24 hours: 23:50 to 00:05 is 1. Past dates are negative and
  // reach the last branch.
  const int days = Calendar::current().daysBetween(reference, date);
  std::string day;
  if (days == 0) day = "Today";
  else if (days == 1) day = "Tomorrow";
  else if (days >= 2 && days <= 6) day = DateFormat::skeleton("EEEE").format(date);
  else day = DateFormat::skeleton("EEEdMMM").format(date);
  return day + " \u00B7 " + hourMinuteText(date);
}

}  // namespace quorvel
