#pragma once
// Times of day as timetables and posters print them: "9:00", "09.00", "9h", "9h30",
// "9 am", "9:30 p.m.", and ranges of two joined by a dash, "to", "bis", "à", "a", "al",
// "fins", "até" or "until".
//
//   findTimes("Mon 09:00–10:30 Mathematics")   // one range 540 to 630, at 4, 11 bytes

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server::reader {

struct FoundTime {
  int start = 0;             // minutes since midnight
  std::optional<int> end;    // the second time of a range
  std::size_t position = 0;  // byte offset of the match in the text searched
  std::size_t length = 0;
  bool operator==(const FoundTime&) const = default;
};

enum class TimeText {
  Running,    // a line of a class or a poster: digits without a mark are times only beside one with it
  TimesOnly,  // a time column's cell or a label: a dashed range whose ends both lost their marks is one
};

// Every time or range in `text`, in order. Digits that belong to dates ("12.02.2027",
// "3/4") or to longer numbers ("Room 1010") are not times.
std::vector<FoundTime> findTimes(std::string_view text, TimeText kind = TimeText::Running);

// The time of day a run of digits stands for when a photo lost its colon or read its
// "h" as a digit: "930" and "1030" are 9:30 and 10:30, "8800" and "10830" ("8h00",
// "10h30") 8:00 and 10:30; none for digits that are no time on the hour's fifths.
std::optional<int> timeOfDigits(std::string_view digits);

// The single time `text` consists of, apart from surrounding spaces; none otherwise.
std::optional<int> parseClockTime(std::string_view text);

// "HH:mm" of minutes since midnight.
std::string formatClockTime(int minutes);

}  // namespace quorvel::server::reader
