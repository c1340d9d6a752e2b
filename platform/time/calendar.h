#pragma once
// The Gregorian calendar in the device time zone (the process's TZ), with the
// week data (first weekday, weekend) of the current locale. Weekday numbers are
// the platform's: 1 = Sunday ... 7 = Saturday.
//
//   Calendar calendar = Calendar::current();
//   Date morning = *calendar.dateBySettingTime(8, 15, 0, calendar.startOfDay(now));

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/date.h"

namespace quorvel {

struct DateComponents {
  int year = 0;
  int month = 0;  // 1 ... 12
  int day = 0;    // 1 ... 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 1 = Sunday ... 7 = Saturday
  friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

class Calendar {
public:
  // A calendar for the process's current default time zone and locale.
  static Calendar current();
  // A calendar for a named zone ("Europe/Berlin") and locale ("de_DE").
  static Calendar named(const std::string& timeZoneId, const std::string& localeId);

  Calendar(const Calendar&);
  Calendar& operator=(const Calendar&);
  ~Calendar();

  Date startOfDay(Date date) const;
  bool isSameDay(Date first, Date second) const;
  // Whole calendar days from the day of `from` to the day of `to` (negative when `to` is earlier).
  int daysBetween(Date from, Date to) const;
  // Calendar days, not multiples of 24 hours: the clock time is kept across a DST change.
  Date addingDays(int days, Date date) const;
  Date addingMonths(int months, Date date) const;
  Date addingYears(int years, Date date) const;

  DateComponents components(Date date) const;
  // The instant of year-month-day hour:minute:second. A time that does not exist
  // (DST gap) gives the next valid time; a time that exists twice gives the first.
  // None for components out of range (month 13, hour 24 ...).
  std::optional<Date> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
  // Sets the clock time on the day of `day`, with the DST rules of `date`. Hours of 24
  // or more, or minutes or seconds outside 0 ... 59, give none.
  std::optional<Date> dateBySettingTime(int hour, int minute, int second, Date day) const;

  int weekday(Date date) const;  // 1 = Sunday ... 7 = Saturday
  bool isWeekend(Date date) const;
  int firstWeekday() const;  // 1 = Sunday ... 7 = Saturday, from the locale
  int weekOfYear(Date date) const;
  int yearForWeekOfYear(Date date) const;
  int daysInMonth(int year, int month) const;  // 0 for a month outside 1 ... 12

  std::string timeZoneId() const;

private:
  struct Impl;
  explicit Calendar(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace quorvel
