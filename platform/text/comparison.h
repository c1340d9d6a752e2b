#pragma once
// Comparing texts: the platform's localised comparisons in the device's current locale
// (ICU collation), and the plain Unicode order. Every comparison is a strict weak order,
// so it can drive a stable sort.
//
//   std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
//     return text::localizedCaseInsensitiveCompare(a, b) < 0;
//   });

#include <compare>
#include <string_view>

namespace quorvel::text {

// Case ignored, accents count: "biology" before "Chemistry", "Math" equal to "math",
// "e" before "é".
std::weak_ordering localizedCaseInsensitiveCompare(std::string_view first, std::string_view second);

// The order users know from file browsers: case-insensitive, runs of digits compared by
// their numeric value ("File 2" before "File 10"). Texts that differ only in case or
// width are still ordered, by ICU's tertiary level, and equal only when they collate alike.
std::weak_ordering localizedStandardCompare(std::string_view first, std::string_view second);

// Whether `part` occurs in `text` with case ignored and accents counting ("North Group"
// contains "north", "Sao" does not contain "São"). An empty part is contained nowhere.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part);

// Lexicographic by the Unicode scalar values of the canonically composed (NFC) texts,
// case-sensitive: "Z" before "a" before "á". Canonically equivalent texts are equal.
std::weak_ordering plainCompare(std::string_view first, std::string_view second);

}  // namespace quorvel::text
