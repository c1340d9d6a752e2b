#pragma once
// Weekday names and their usual abbreviations in the timetables' languages (English,
// German, French, Spanish, Italian, Portuguese, Catalan).
//
//   weekdayFromWord("Mié.")      // 2 (Wednesday)
//   weekdayFromWord("Dijous")    // 3

#include <optional>
#include <span>
#include <string_view>

namespace quorvel::server::reader {

// 0 = Monday … 6 = Sunday; none for any other word. Case, diacritics and the
// punctuation around the word do not matter.
std::optional<int> weekdayFromWord(std::string_view word);

// True for the full names only ("Tuesday", "Dienstag", "terça-feira"): free text
// holds many words that look like an abbreviation ("do", "so", "mar").
bool isFullWeekdayName(std::string_view word);

// The day of a full name of six letters or more a photo blurred, a letter off
// ("Devendres", "Damecres"), or two off in one of eight or more ("Dannerstog"), when
// it is nearest to one day's name alone; the day of `word` itself when it names one.
// For words where a weekday name is expected: a grid's labels down its side.
std::optional<int> weekdayFromBlurredName(std::string_view word);

// The day a heading a photo blurred further stands for, "Mordi" or "Terso" (an "a"
// read as "o"), as the week's order expects it: one of the two days after `after`
// (Monday or Tuesday before any) whose full name is at most two letters off a word of
// five letters or more, one off a word of four; none when two days are as near.
std::optional<int> weekdayInOrder(std::string_view word, std::optional<int> after);

// The codes of the languages whose names are known ("en", "de", "fr", "es", "it",
// "pt", "ca").
std::span<const std::string_view> weekdayLanguages();

// How like one of `day`'s names in `language` `word` is: 1 for the name itself, 0.5 a
// letter off ("Di" or "Dt" for "Dl"), or two off one of eight letters or more, 0
// otherwise. For a word standing where that day's name is expected, as in a row of
// names evenly spaced in the week's order.
double weekdayNameLikeness(std::string_view word, int day, std::string_view language);

}  // namespace quorvel::server::reader
