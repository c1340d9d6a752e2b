/*
 * Converts between Date and ISO 8601 text with plain integer day arithmetic, without locale or
 * time zone data. Parsing moves a Reader once over the text, field by field, then checks the
 * ranges, and only then computes Unix seconds. Formatting goes the other way: floor to whole
 * seconds, split into day and second of day, then find the civil date. Both public parsers share
 * one routine and differ in how they treat a fraction.
 */
#include "platform/time/iso8601.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace quorvel::iso8601 {
namespace {

// Days from 1970-01-01 to year-month-day in the proleptic Gregorian calendar, and
// back (H. Hinnant's civil-date algorithms).
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from March, so a leap day falls at the very end; January and February belong
  // to the year before.
  year -= month <= 2;
  // Integer division truncates toward zero, so negative years are shifted first to get the floor:
  // year -1 gives era -1, not 0.
  std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  std::int64_t yearOfEra = year - era * 400;
  std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

CivilDate civilFromDays(std::int64_t days) {
  days += 719468;
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  std::int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives (146096
  // - 100 + 4 - 1) / 365 = 399, not 400.
  std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// Reads the text from left to right; every step fails on anything but what it expects.
class Reader {
public:
  explicit Reader(std::string_view text) : text(text) {}

  bool digits(int count, int& value) {
    value = 0;
    for (int index = 0; index < count; ++index) {
      // A failure may leave the position part-way through the digits, so callers give up instead
      // of trying another form.
      if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
      value = value * 10 + (text[at++] - '0');
    }
    return true;
  }

  // One to three digits, as milliseconds: "5" is 500, "12" is 120, "123" is 123.
  bool milliseconds(int& value) {
    int count = 0;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (++count > 3) return false;
      value = value * 10 + (text[at++] - '0');
    }
    if (count == 0) return false;
    for (; count < 3; ++count) value *= 10;
    return true;
  }

  bool literal(char expected) {
    // A mismatch consumes nothing, which lets `readZone` try "Z", "+" and "-" in turn at the same
    // place.
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
  }

  bool atEnd() const { return at == text.size(); }

private:
  std::string_view text;
  std::size_t at = 0;
};

// "Z", or "+hh:mm" / "-hh:mm", as seconds east of UTC.
bool readZone(Reader& reader, int& offsetSeconds) {
  if (reader.literal('Z')) {
    offsetSeconds = 0;
    return true;
  }
  int sign = reader.literal('+') ? 1 : reader.literal('-') ? -1 : 0;
  int hours = 0;
  int minutes = 0;
  if (sign == 0 || !reader.digits(2, hours) || !reader.literal(':') || !reader.digits(2, minutes)) return false;
  if (hours > 23 || minutes > 59) return false;
  offsetSeconds = sign * (hours * 3600 + minutes * 60);
  return true;
}

enum class Fraction { required, rejected };

// yyyy-MM-ddTHH:mm:ss[.SSS](Z|±hh:mm), exactly.
std::optional<Date> parse(std::string_view text, Fraction fraction) {
  Reader reader(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0, offsetSeconds = 0;
  bool dateAndTime = reader.digits(4, year) && reader.literal('-') && reader.digits(2, month) && reader.literal('-') &&
                     reader.digits(2, day) && reader.literal('T') && reader.digits(2, hour) && reader.literal(':') &&
                     reader.digits(2, minute) && reader.literal(':') && reader.digits(2, second);
  if (!dateAndTime) return std::nullopt;
  // When a fraction is rejected, a "." stays unread and `readZone` fails on it.
  if (fraction == Fraction::required && !(reader.literal('.') && reader.milliseconds(milliseconds)))
    return std::nullopt;
  if (!readZone(reader, offsetSeconds) || !reader.atEnd()) return std::nullopt;
  // The month range is tested first because `daysInMonth` uses the month as an array index.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

  // Local time minus its offset is UTC: 10:00 at +02:00 becomes 08:00.
  std::int64_t unixSeconds =
      daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
  return Date::fromUnixSeconds(static_cast<double>(unixSeconds * 1000 + milliseconds) / 1000.0);
}

}  // namespace

std::string format(Date date) {
  // Floor, not truncation: -0.5 must become -1, the last second of 1969, rather than 0.
  auto unixSeconds = static_cast<std::int64_t>(std::floor(date.unixSeconds()));
  // Floors as well, so `secondOfDay` stays within 0 to 86399: second -1 gives day -1 and second
  // 86399.
  std::int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
  std::int64_t secondOfDay = unixSeconds - days * 86400;
  CivilDate civil = civilFromDays(days);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(civil.year), civil.month,
                civil.day, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return text;
}

std::optional<Date> parseFractional(std::string_view text) { return parse(text, Fraction::required); }

std::optional<Date> parsePlain(std::string_view text) { return parse(text, Fraction::rejected); }

}  // namespace quorvel::iso8601
