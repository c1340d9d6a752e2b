#pragma once
// Internal to platform/text: UTF-8 texts to ICU's UTF-16 strings and back. Ill-formed
// UTF-8 becomes U+FFFD on the way in, so everything after it sees well-formed text.

#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace quorvel::text {

icu::UnicodeString toUnicode(std::string_view utf8);
icu::StringPiece toPiece(std::string_view utf8);
std::string toUtf8(const icu::UnicodeString& text);
bool isAscii(std::string_view text);

// Calls `visit(codePoint, start, limit)` for each code point, with its UTF-16 offsets.
template <typename Visit>
void forEachCodePoint(const icu::UnicodeString& text, Visit visit) {
  for (int32_t start = 0; start < text.length();) {
    UChar32 codePoint = text.char32At(start);
    int32_t limit = start + U16_LENGTH(codePoint);
    visit(codePoint, start, limit);
    start = limit;
  }
}

}  // namespace quorvel::text
