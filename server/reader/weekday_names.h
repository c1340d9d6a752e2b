#pragma once
// Weekday names and their usual abbreviations in the timetables' languages (English,
// German, French, Spanish, Italian, Portuguese, Catalan).
//
//   weekdayFromWord("Mié.")      // 2 (Wednesday)
//   weekdayFromWord("Dijous")    // 3

#include <optional>
#include <string_view>

namespace quorvel::server::reader {

// 0 = Monday … 6 = Sunday; none for any other word. Case, diacritics and the
// punctuation around the word do not matter.
std::optional<int> weekdayFromWord(std::string_view word);

// True for the full names only ("Tuesday", "Dienstag", "terça-feira"): free text
// holds many words that look like an abbreviation ("do", "so", "mar").
bool isFullWeekdayName(std::string_view word);

}  // namespace quorvel::server::reader
