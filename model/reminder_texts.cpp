/*
 * Builds the phrases a reminder shows about its start, reading clock times and days from the
 * calendar it is given. The countdown text ends with the clock text of the first function. Nothing
 * is kept between calls.
 */
#include "model/reminder_texts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/reminder_leads.h"
#include "platform/time/date_format.h"

namespace quorvel {

std::string reminderClockText(Date date, const Calendar& calendar) {
  const DateComponents parts = calendar.components(date);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.hour, parts.minute);
  return text;
}

std::string reminderDayLabel(Date date, Date reference, const Calendar& calendar) {
  const Date day = calendar.startOfDay(date);
  const Date referenceDay = calendar.startOfDay(reference);
  // Steps by a calendar day, not 86400 seconds, so days of 23 or 25 hours still lead to the next
  // midnight.
  if (calendar.addingDays(1, referenceDay) == day) return "Tomorrow";
  if (day == referenceDay) return "Today";
  return DateFormat::skeleton("EEEdMMM").format(date);
}

std::string relativeStartText(std::int64_t lead, Date start, const Calendar& calendar) {
  const std::string time = reminderClockText(start, calendar);
  if (lead <= 0) return "Starts now, at " + time;
  if (lead == 1440) return "Tomorrow at " + time;
  const std::int64_t minutes = std::min(lead, maximumLead);
  std::vector<std::string> parts;
  if (lead >= 1440) {
    const std::int64_t days = minutes / 1440;
    parts.push_back(days == 1 ? "1 day" : std::to_string(days) + " days");
  }
  // 1500 minutes leave 60 here after the full day, hence "1 hour"; 1500 % 60 is 0, so no minutes
  // follow.
  if (const std::int64_t rest = minutes % 1440; rest >= 60) {
    const std::int64_t hours = rest / 60;
    parts.push_back(hours == 1 ? "1 hour" : std::to_string(hours) + " hours");
  }
  if (minutes % 60 != 0) parts.push_back(std::to_string(minutes % 60) + " min");
  std::string text = "In ";
  for (std::size_t index = 0; index < parts.size(); ++index) text += (index ? " " : "") + parts[index];
  return text + ", at " + time;
}

}  // namespace quorvel
