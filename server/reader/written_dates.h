#pragma once
// Dates as exam calendars and posters print them, in the timetables' languages:
// "2027-02-12", "12.02.2027", "12/2/27", "12.2.", "12 February 2027", "Feb 12, 2027",
// "12. Februar", "12 de febrero de 2027", "12 d'abril", and day ranges "12–14 March".
//
//   findDates("Exam on 12 de febrero de 2027")   // day 12, month 2, year 2027

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server::reader {

struct FoundDate {
  int day = 0;
  int month = 0;
  std::optional<int> year;  // none when the text gave no year
  // The last day of a range such as "12–14 March" or "12.2.–3.3.2027".
  std::optional<int> endDay;
  std::optional<int> endMonth;
  std::size_t position = 0;  // byte offset and length of the match in the text
  std::size_t length = 0;
  bool operator==(const FoundDate&) const = default;
};

// Every date in `text`, in order. Numeric dates read day first, unless the first
// number cannot be a month's day and the second can ("12/31/2027"). Two-digit years
// are of this century. A day with a full year whose dot or slash a photo read as a comma,
// "05,04.2027", is the day it plainly is.
std::vector<FoundDate> findDates(std::string_view text);

// A day and month whose mark a photo lost, the first word of `text`: "1007" for "10.07",
// "12007" for "12.07" with the mark read as a 0. Only where a column of dates holds it,
// as four digits are as often a year or a time; none where they make no day, "2026".
std::optional<FoundDate> dateWithoutItsMark(std::string_view text);

// "yyyy-MM-dd".
std::string formatDay(int year, int month, int day);

// The month of a month name or abbreviation (1 … 12), or none.
std::optional<int> monthFromWord(std::string_view word);

}  // namespace quorvel::server::reader
