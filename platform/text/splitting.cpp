/*
 * Splits and trims texts as UTF-16 and gives the results back as UTF-8. Both split functions run
 * through `pieces` and differ in their separator test and in whether empty pieces stay. Trimming
 * instead moves two offsets inwards from the ends. All of them step by whole code points, so a
 * surrogate pair is never cut.
 */
#include "platform/text/splitting.h"

#include <unicode/uchar.h>

#include "platform/text/icu_strings.h"

namespace quorvel::text {
namespace {

bool isAlphanumeric(UChar32 codePoint) {
  return (U_GET_GC_MASK(codePoint) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// The tab is a control character, not a space separator, and so needs its own test.
bool isWhitespace(UChar32 codePoint) { return codePoint == u'\t' || u_charType(codePoint) == U_SPACE_SEPARATOR; }

bool isMember(TrimSet set, UChar32 codePoint) {
  switch (set) {
    case TrimSet::whitespaceAndNewlines: return u_isUWhiteSpace(codePoint);
    case TrimSet::whitespace: return isWhitespace(codePoint);
    case TrimSet::spacesAndTabs: return codePoint == u' ' || codePoint == u'\t';
    case TrimSet::whitespaceAndPunctuation:
      return isWhitespace(codePoint) || (U_GET_GC_MASK(codePoint) & U_GC_P_MASK) != 0;
  }
  return false;
}

enum class EmptyPieces { kept, dropped };

template <typename IsSeparator>
std::vector<std::string> pieces(std::string_view text, IsSeparator isSeparator, EmptyPieces empty) {
  icu::UnicodeString unicode = toUnicode(text);
  std::vector<std::string> result;
  int32_t pieceStart = 0;
  // Reads `pieceStart` by reference, so it must run before the start is moved past the separator.
  // "a--b" gives [0,1), [2,2) and [3,4).
  auto endPiece = [&](int32_t pieceLimit) {
    if (empty == EmptyPieces::kept || pieceLimit > pieceStart)
      result.push_back(toUtf8(unicode.tempSubStringBetween(pieceStart, pieceLimit)));
  };
  forEachCodePoint(unicode, [&](UChar32 codePoint, int32_t start, int32_t limit) {
    if (!isSeparator(codePoint)) return;
    endPiece(start);
    pieceStart = limit;
  });
  // No separator ends the last piece. This call also yields the single empty piece of an empty
  // text when empty pieces are kept.
  endPiece(unicode.length());
  return result;
}

}  // namespace

std::vector<std::string> componentsSeparatedByNonAlphanumerics(std::string_view text) {
  return pieces(text, [](UChar32 codePoint) { return !isAlphanumeric(codePoint); }, EmptyPieces::kept);
}

std::vector<std::string> splitAtWhitespace(std::string_view text) {
  return pieces(text, [](UChar32 codePoint) { return u_isUWhiteSpace(codePoint) != 0; }, EmptyPieces::dropped);
}

std::string trimmed(std::string_view text, TrimSet set) {
  icu::UnicodeString unicode = toUnicode(text);
  int32_t start = 0;
  int32_t limit = unicode.length();
  while (start < limit && isMember(set, unicode.char32At(start))) start = unicode.moveIndex32(start, 1);
  while (limit > start) {
    // `limit` is exclusive, so the last character starts one code point before it, which may be
    // two units back.
    int32_t previous = unicode.moveIndex32(limit, -1);
    if (!isMember(set, unicode.char32At(previous))) break;
    limit = previous;
  }
  return toUtf8(unicode.tempSubStringBetween(start, limit));
}

}  // namespace quorvel::text
