#include "platform/text/comparison.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include "platform/text/icu_strings.h"

namespace quorvel::text {
namespace {

enum class CollatorKind { caseInsensitive, standard };

std::unique_ptr<icu::RuleBasedCollator> makeCollator(CollatorKind kind, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  // The POSIX tailoring orders every capital before every small letter, a difference
  // of the first strength that no strength setting ignores; ignoring case needs the root rules.
  const bool posix = std::string_view(locale.getName()) == "en_US_POSIX";
  const icu::Locale& rules = kind == CollatorKind::caseInsensitive && posix ? icu::Locale::getRoot() : locale;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(rules, status));
  if (U_FAILURE(status)) collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (kind == CollatorKind::caseInsensitive) {
    collator->setStrength(icu::Collator::SECONDARY);
  } else {
    collator->setStrength(icu::Collator::TERTIARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  }
  return std::unique_ptr<icu::RuleBasedCollator>(dynamic_cast<icu::RuleBasedCollator*>(collator.release()));
}

// Collators are costly to open, so one of each kind is kept per locale. They are set up
// once and then only compared with, which ICU allows from any number of threads.
const icu::RuleBasedCollator& collator(CollatorKind kind) {
  static std::mutex mutex;
  static std::map<std::pair<CollatorKind, std::string>, std::unique_ptr<icu::RuleBasedCollator>> collators;
  const icu::Locale& locale = icu::Locale::getDefault();
  std::scoped_lock lock(mutex);
  std::unique_ptr<icu::RuleBasedCollator>& entry = collators[{kind, locale.getName()}];
  if (!entry) entry = makeCollator(kind, locale);
  return *entry;
}

std::weak_ordering ordering(UCollationResult result) {
  if (result == UCOL_LESS) return std::weak_ordering::less;
  if (result == UCOL_GREATER) return std::weak_ordering::greater;
  return std::weak_ordering::equivalent;
}

std::weak_ordering collate(CollatorKind kind, std::string_view first, std::string_view second) {
  UErrorCode status = U_ZERO_ERROR;
  return ordering(collator(kind).compareUTF8(toPiece(first), toPiece(second), status));
}

std::string composed(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  return toUtf8(icu::Normalizer2::getNFCInstance(status)->normalize(toUnicode(text), status));
}

}  // namespace

std::weak_ordering localizedCaseInsensitiveCompare(std::string_view first, std::string_view second) {
  return collate(CollatorKind::caseInsensitive, first, second);
}

std::weak_ordering localizedStandardCompare(std::string_view first, std::string_view second) {
  return collate(CollatorKind::standard, first, second);
}

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part) {
  if (part.empty() || text.empty()) return false;
  icu::UnicodeString pattern = toUnicode(part);
  icu::UnicodeString target = toUnicode(text);
  // The shared collator is only ever compared with; a search, which ICU does not
  // promise leaves its collator untouched, gets a copy of its own.
  std::unique_ptr<icu::RuleBasedCollator> searchCollator(collator(CollatorKind::caseInsensitive).clone());
  UErrorCode status = U_ZERO_ERROR;
  icu::StringSearch search(pattern, target, searchCollator.get(), nullptr, status);
  if (U_FAILURE(status)) return false;
  int32_t found = search.first(status);
  return U_SUCCESS(status) && found != USEARCH_DONE;
}

std::weak_ordering plainCompare(std::string_view first, std::string_view second) {
  if (isAscii(first) && isAscii(second)) return first <=> second;
  // UTF-8 byte order is the order of the scalar values.
  return composed(first) <=> composed(second);
}

}  // namespace quorvel::text
