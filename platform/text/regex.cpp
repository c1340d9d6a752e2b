/*
 * Compiles a pattern once and then searches UTF-8 texts with it by way of UTF-16. A search
 * converts its text, makes a matcher of its own from the shared pattern and steps it with find.
 * Copies of a Regex point to the same compiled pattern.
 */
#include "platform/text/regex.h"

#include <stdexcept>

#include <unicode/regex.h>

#include "platform/text/icu_strings.h"

namespace quorvel::text {

// A compiled ICU pattern is immutable and may make matchers on any thread at once.
struct Regex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;

  // The matcher refers to `text` instead of copying it, so the string must outlive the matcher;
  // callers keep it in a local declared first.
  std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& text) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> result(pattern->matcher(text, status));
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU regular expression: ") + u_errorName(status));
    return result;
  }
};

Regex::Regex(std::string_view pattern) {
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  auto compiled = std::make_shared<Impl>();
  compiled->pattern.reset(icu::RegexPattern::compile(toUnicode(pattern), 0, parseError, status));
  if (U_FAILURE(status)) {
    throw std::invalid_argument("not an ICU regular expression (" + std::string(u_errorName(status)) +
                                "): " + std::string(pattern));
  }
  impl = std::move(compiled);
}

std::optional<std::string> Regex::firstMatch(std::string_view text) const {
  icu::UnicodeString unicode = toUnicode(text);
  std::unique_ptr<icu::RegexMatcher> matcher = impl->matcher(unicode);
  UErrorCode status = U_ZERO_ERROR;
  // An empty match gives an empty string, not none.
  if (!matcher->find(status) || U_FAILURE(status)) return std::nullopt;
  return toUtf8(matcher->group(status));
}

int Regex::countMatches(std::string_view text) const {
  icu::UnicodeString unicode = toUnicode(text);
  std::unique_ptr<icu::RegexMatcher> matcher = impl->matcher(unicode);
  UErrorCode status = U_ZERO_ERROR;
  // Empty matches count too, and find moves on after them by itself.
  int count = 0;
  while (matcher->find(status) && U_SUCCESS(status)) ++count;
  return count;
}

}  // namespace quorvel::text
