/*
 * Turns the times of classes, events and meetups into display text. For an event over several days
 * the segment decides what a row shows; every other item falls through to its start.
 */
#include "screens/10-today/today_texts.h"

#include <cstdio>

#include "platform/time/date_format.h"

namespace quorvel {

std::string minuteText(int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

std::string classTimeText(const ClassItem& item) {
  if (item.span && item.span->segment == EventSegment::middle) return "All day";
  if (item.span && item.span->segment == EventSegment::last) return "\u2192 " + item.end;
  return item.start;
}

std::string meetupStartText(Date start) {
  // Built on the first call and reused by later ones.
  static const DateFormat format = DateFormat::skeleton("EEEjmm");
  return format.format(start);
}

}  // namespace quorvel
