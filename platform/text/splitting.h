#pragma once
// Splitting and trimming texts at the platform's character sets, code point by code
// point. Ill-formed UTF-8 comes back as U+FFFD.
//
//   text::componentsSeparatedByNonAlphanumerics("Análise-II")    // {"Análise", "II"}
//   text::splitAtWhitespace("  sao \n paulo ")                    // {"sao", "paulo"}
//   text::trimmed(" Ana \n", text::TrimSet::whitespace)           // "Ana \n"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::text {

// The pieces between the characters outside letters, marks and numbers (Unicode general
// categories L*, M*, N*), empty pieces included: "a--b" gives "a", "", "b", and the
// empty text gives one empty piece.
std::vector<std::string> componentsSeparatedByNonAlphanumerics(std::string_view text);

// The pieces between white-space characters (Unicode White_Space, line breaks
// included), empty pieces dropped.
std::vector<std::string> splitAtWhitespace(std::string_view text);

enum class TrimSet {
  // Spaces, tabs and line breaks: Unicode White_Space (Z*, U+0009 ... U+000D, U+0085).
  whitespaceAndNewlines,
  // Spaces and tabs, no line breaks: Zs and U+0009.
  whitespace,
  // " " and "\t" only.
  spacesAndTabs,
  // `whitespace` and the punctuation characters (P*).
  whitespaceAndPunctuation,
};

// The text without the characters of `set` at either end.
std::string trimmed(std::string_view text, TrimSet set);

}  // namespace quorvel::text
