#pragma once
// Date texts through ICU patterns: fixed patterns ("yyyy-MM-dd" in "en_US_POSIX")
// and locale skeletons ("EEEdMMM": the locale decides order and punctuation).
// Always the Gregorian calendar, whatever calendar the locale names. Without a named
// zone the device's time zone applies and an empty locale is the device's locale; a
// formatter follows later changes of either (setDeviceTimeZoneAndLocale).
//
// Parsing is strict: ICU's non-lenient rules, and the whole text must be used
// ("2025-13-01", "2025-02-30" and "2025-03-04x" give none). Fields the pattern leaves
// out are those of 1970-01-01 00:00:00. A wall time that a DST change skips gives the
// next valid time (a day that starts at 01:00 parses to 01:00), one it repeats the first.
//
//   DateFormat dayFormatter = DateFormat::fixed("yyyy-MM-dd", "en_US_POSIX");
//   std::optional<Date> midnight = dayFormatter.parse("2025-03-04");

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace quorvel {

class DateFormat {
public:
  // An empty locale id means the process's current locale.
  static DateFormat fixed(std::string_view pattern, std::string_view localeId);
  static DateFormat skeleton(std::string_view skeleton, std::string_view localeId = {});
  // The same, in a named time zone instead of the device's ("UTC").
  static DateFormat fixedInTimeZone(std::string_view pattern, std::string_view localeId, std::string_view timeZoneId);

  DateFormat(const DateFormat&);
  DateFormat& operator=(const DateFormat&);
  ~DateFormat();

  std::string format(Date date) const;
  std::optional<Date> parse(std::string_view text) const;
  std::string pattern() const;

private:
  struct Impl;
  explicit DateFormat(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace quorvel
