/*
 * Lower- and upper-cases ASCII text with a byte loop and sends everything else, and all
 * title-casing, through ICU's UTF-16 strings with the root locale. For ASCII both routes agree, so
 * the short cut only saves the conversions.
 */
#include "platform/text/case_mapping.h"

#include <unicode/locid.h>

#include "platform/text/graphemes.h"
#include "platform/text/icu_strings.h"

namespace quorvel::text {
namespace {

std::string asciiMapped(std::string_view text, char from, char to) {
  std::string result(text);
  for (char& unit : result) {
    // `from + 25` is the last letter of the range: from 'a' to 'A', "m" (109) becomes 109 - 97 +
    // 65 = 77, "M".
    if (unit >= from && unit <= static_cast<char>(from + 25)) unit = static_cast<char>(unit - from + to);
  }
  return result;
}

}  // namespace

std::string lowercased(std::string_view text) {
  if (isAscii(text)) return asciiMapped(text, 'A', 'a');
  return toUtf8(toUnicode(text).toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view text) {
  if (isAscii(text)) return asciiMapped(text, 'a', 'A');
  return toUtf8(toUnicode(text).toUpper(icu::Locale::getRoot()));
}

std::string uppercasingFirstCharacter(std::string_view text) {
  std::string first = graphemePrefix(text, 1);
  // The cut is counted in UTF-16 units, as ICU indexes: for "ßx" it is 1, leaving "x" to follow
  // "SS".
  std::string rest = toUtf8(toUnicode(text).tempSubString(toUnicode(first).length()));
  return uppercased(first) + rest;
}

std::string titlecased(std::string_view text) {
  return toUtf8(toUnicode(text).toTitle(nullptr, icu::Locale::getRoot()));
}

}  // namespace quorvel::text
