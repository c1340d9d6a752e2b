/*
 * Splits, counts and cuts text at the boundaries of ICU's character break iterator, and classifies
 * a character by its first code point. Counting and cutting skip ICU when each byte is known to be
 * one character. Otherwise the text becomes a UTF-16 string, and the thread's shared iterator
 * walks that string.
 */
#include "platform/text/graphemes.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/text/icu_strings.h"

namespace quorvel::text {
namespace {

// A character break iterator is costly to open and not safe to share, so each thread
// keeps one.
icu::BreakIterator& characterBreaks(const icu::UnicodeString& text) {
  // Created on the thread's first call and reused after that; only the text changes.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  }();
  // The iterator refers to the string without owning it, so the caller must keep `text` alive and
  // unchanged while it iterates. The next call on the same thread moves the iterator to another
  // text.
  iterator->setText(text);
  return *iterator;
}

// Without a carriage return (CR LF is one character) every ASCII byte is a character.
bool isOneCharacterPerByte(std::string_view text) { return isAscii(text) && text.find('\r') == std::string_view::npos; }

// Gives the negative U_SENTINEL for empty text, which the callers rule out with `>= 0` before
// asking ICU for a property. Ill-formed bytes give U+FFFD.
UChar32 firstCodePoint(std::string_view character) {
  if (character.empty()) return U_SENTINEL;
  int32_t offset = 0;
  UChar32 codePoint = 0;
  U8_NEXT_OR_FFFD(character.data(), offset, static_cast<int32_t>(character.size()), codePoint);
  return codePoint;
}

}  // namespace

std::vector<std::string> graphemes(std::string_view text) {
  icu::UnicodeString unicode = toUnicode(text);
  icu::BreakIterator& breaks = characterBreaks(unicode);
  std::vector<std::string> result;
  // Each pair of neighbouring boundaries encloses one character. For empty text the first next()
  // is already DONE, so the result is empty.
  for (int32_t start = breaks.first(), limit = breaks.next(); limit != icu::BreakIterator::DONE;
       start = limit, limit = breaks.next()) {
    result.push_back(toUtf8(unicode.tempSubStringBetween(start, limit)));
  }
  return result;
}

std::size_t graphemeCount(std::string_view text) {
  if (isOneCharacterPerByte(text)) return text.size();
  icu::UnicodeString unicode = toUnicode(text);
  icu::BreakIterator& breaks = characterBreaks(unicode);
  std::size_t count = 0;
  breaks.first();
  while (breaks.next() != icu::BreakIterator::DONE) ++count;
  return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
  if (isOneCharacterPerByte(text)) return std::string(text.substr(0, count));
  icu::UnicodeString unicode = toUnicode(text);
  icu::BreakIterator& breaks = characterBreaks(unicode);
  // `limit` is the last boundary reached. For "a\r\nb" the boundaries are 0, 1, 3 and 4, so a
  // count of 2 stops at 3 and keeps "a\r\n". A count of 0 leaves it at 0, and running out of text
  // leaves it at the end.
  int32_t limit = breaks.first();
  for (std::size_t taken = 0; taken < count; ++taken) {
    int32_t next = breaks.next();
    if (next == icu::BreakIterator::DONE) break;
    limit = next;
  }
  return toUtf8(unicode.tempSubStringBetween(0, limit));
}

bool isNumber(std::string_view character) {
  UChar32 codePoint = firstCodePoint(character);
  return codePoint >= 0 && u_getIntPropertyValue(codePoint, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLetter(std::string_view character) {
  UChar32 codePoint = firstCodePoint(character);
  return codePoint >= 0 && u_hasBinaryProperty(codePoint, UCHAR_ALPHABETIC);
}

}  // namespace quorvel::text
