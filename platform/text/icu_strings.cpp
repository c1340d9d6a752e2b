/*
 * Passes texts between UTF-8 and ICU's UTF-16 strings; toUnicode goes through toPiece and so
 * shares its length limit.
 */
#include "platform/text/icu_strings.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quorvel::text {

icu::StringPiece toPiece(std::string_view utf8) {
  // ICU lengths are int32_t: unchecked, a text of 2^31 bytes would be cast to a negative length
  // below.
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("text longer than ICU strings allow");
  }
  return icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()));
}

icu::UnicodeString toUnicode(std::string_view utf8) { return icu::UnicodeString::fromUTF8(toPiece(utf8)); }

std::string toUtf8(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char unit) { return static_cast<unsigned char>(unit) < 0x80; });
}

}  // namespace quorvel::text
