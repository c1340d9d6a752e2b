#pragma once
// User-perceived characters (extended grapheme clusters): the unit in which the app
// counts lengths and cuts prefixes ("the first 10 characters"), and the character
// properties it tests. Ill-formed UTF-8 counts and comes back as U+FFFD.
//
//   text::graphemeCount("👩‍👩‍👧 e\u0301")       // 3: the family, the space, "é"
//   text::graphemePrefix(grade, 10)
//   text::isNumber("٣")                         // true: any Unicode numeric character

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::text {

std::vector<std::string> graphemes(std::string_view text);
std::size_t graphemeCount(std::string_view text);
// The first `count` characters; the whole text when it has no more.
std::string graphemePrefix(std::string_view text, std::size_t count);

// The properties of one character (a grapheme as `graphemes` gives it), read from its
// first code point as the platform does: is-number is any Unicode numeric type (digits,
// fractions, Roman numeral signs ...), is-letter is the Alphabetic property. Both are
// false for the empty text.
bool isNumber(std::string_view character);
bool isLetter(std::string_view character);

}  // namespace quorvel::text
