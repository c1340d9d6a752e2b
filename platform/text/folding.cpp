#include "platform/text/folding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include "platform/text/icu_strings.h"

namespace quorvel::text {
namespace {

// ICU's normalizer instances are singletons that live as long as the process.
const icu::Normalizer2& nfc() {
  UErrorCode status = U_ZERO_ERROR;
  return *icu::Normalizer2::getNFCInstance(status);
}

const icu::Normalizer2& nfd() {
  UErrorCode status = U_ZERO_ERROR;
  return *icu::Normalizer2::getNFDInstance(status);
}

const icu::Normalizer2& nfkd() {
  UErrorCode status = U_ZERO_ERROR;
  return *icu::Normalizer2::getNFKDInstance(status);
}

// Replaces each character whose compatibility decomposition is tagged <wide> or
// <narrow> by that decomposition, and nothing else. (ICU's "Fullwidth-Halfwidth"
// transform would also turn ordinary katakana into half-width ones.)
icu::UnicodeString withOrdinaryWidths(const icu::UnicodeString& text) {
  icu::UnicodeString result;
  forEachCodePoint(text, [&](UChar32 codePoint, int32_t start, int32_t limit) {
    int32_t type = u_getIntPropertyValue(codePoint, UCHAR_DECOMPOSITION_TYPE);
    icu::UnicodeString decomposition;
    if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkd().getDecomposition(codePoint, decomposition)) {
      result.append(decomposition);
    } else {
      result.append(text, start, limit - start);
    }
  });
  return result;
}

icu::UnicodeString withoutNonspacingMarks(const icu::UnicodeString& decomposed) {
  icu::UnicodeString result;
  forEachCodePoint(decomposed, [&](UChar32 codePoint, int32_t start, int32_t limit) {
    if (u_charType(codePoint) != U_NON_SPACING_MARK) result.append(decomposed, start, limit - start);
  });
  return result;
}

bool usesTurkicCaseFolding(std::string_view localeId) {
  char language[ULOC_LANG_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(std::string(localeId).c_str(), language, sizeof language, &status);
  return U_SUCCESS(status) && (std::string_view(language) == "tr" || std::string_view(language) == "az");
}

std::string asciiFolded(std::string_view text, FoldingOptions options) {
  std::string result(text);
  if (options.caseInsensitive) {
    for (char& unit : result) {
      if (unit >= 'A' && unit <= 'Z') unit = static_cast<char>(unit - 'A' + 'a');
    }
  }
  return result;
}

}  // namespace

// Width first, so that a half-width voiced katakana (two characters) and its full-width
// form (one that decomposes) lose their marks alike; case next, because case folding
// can produce characters that decompose; then the marks go.
std::string fold(std::string_view text, FoldingOptions options, std::string_view localeId) {
  bool turkic = options.caseInsensitive && !localeId.empty() && usesTurkicCaseFolding(localeId);
  if (isAscii(text) && !turkic) return asciiFolded(text, options);
  icu::UnicodeString result = toUnicode(text);
  if (options.widthInsensitive) result = withOrdinaryWidths(result);
  if (options.caseInsensitive) {
    result.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
  }
  UErrorCode status = U_ZERO_ERROR;
  if (options.diacriticInsensitive) result = withoutNonspacingMarks(nfd().normalize(result, status));
  return toUtf8(nfc().normalize(result, status));
}

}  // namespace quorvel::text
