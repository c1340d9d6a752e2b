#include "model/comeback_notification.h"

namespace quorvel {

namespace {

constexpr int daysAway = 7;
constexpr int fireHour = 8;
constexpr int fireMinute = 15;
// Every locale has working days, so this bound is never reached; it keeps a bad
// calendar from looping forever.
constexpr int longestWeekend = 7;

}  // namespace

Date comebackFireDate(Date now, const Calendar& calendar) {
  Date day = calendar.addingDays(daysAway, now);
  for (int skipped = 0; skipped < longestWeekend && calendar.isWeekend(day); ++skipped)
    day = calendar.addingDays(1, day);
  return calendar.dateBySettingTime(fireHour, fireMinute, 0, day).value_or(day);
}

ComebackRequest scheduleComebackNotification(Date now) {
  const Calendar calendar = Calendar::current();
  const DateComponents fire = calendar.components(comebackFireDate(now, calendar));
  ComebackRequest request;
  request.trigger = {fire.year, fire.month, fire.day, fire.hour, fire.minute};
  return request;
}

}  // namespace quorvel
