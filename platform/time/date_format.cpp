#include "platform/time/date_format.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "platform/time/device_settings.h"
#include "platform/time/gregorian_calendar.h"

namespace quorvel {
namespace {

enum class PatternKind { fixed, skeleton };

// What a `DateFormat` was asked for; an empty locale or zone follows the device.
struct FormatRequest {
  PatternKind kind = PatternKind::fixed;
  std::string text;
  std::string localeId;
  std::string timeZoneId;
};

// A request with the device's locale and zone filled in: the key of the cache.
struct ResolvedRequest {
  PatternKind kind = PatternKind::fixed;
  std::string text;
  std::string localeId;
  std::string timeZoneId;
  friend auto operator<=>(const ResolvedRequest&, const ResolvedRequest&) = default;
};

void check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU ") + what + ": " + u_errorName(status));
}

std::string toUTF8(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

// Whether the pattern has a field that parses a zone or an offset (letters outside quotes).
bool hasZoneField(const icu::UnicodeString& pattern) {
  constexpr std::u16string_view zoneLetters = u"zZOvVXx";
  bool inQuote = false;
  for (int32_t index = 0; index < pattern.length(); ++index) {
    char16_t unit = pattern.charAt(index);
    if (unit == u'\'') inQuote = !inQuote;
    else if (!inQuote && zoneLetters.find(unit) != std::u16string_view::npos) return true;
  }
  return false;
}

// One ICU formatter and what parsing needs beside it. ICU formatters are not safe to
// share between threads, so every use holds `mutex`.
//
// Parsing is strict (ICU's non-lenient rules, and the whole text must be used) but a
// strict ICU parse in the zone itself refuses a wall time that a DST change skips, such
// as midnight on a day that starts at 01:00. So the text is read in UTC, where every
// wall time exists, and its wall time is then placed in the zone with the calendar's
// rules: a skipped time gives the next valid one, a repeated time the first.
struct CachedFormatter {
  std::mutex mutex;
  std::string pattern;
  std::unique_ptr<icu::SimpleDateFormat> formatter;
  std::unique_ptr<icu::SimpleDateFormat> utcParser;
  std::unique_ptr<icu::Calendar> utcFields;
  std::unique_ptr<icu::Calendar> wallTime;
  bool patternHasZone = false;
  // Texts parsed and instants formatted before, and what they gave: screens parse the
  // same stored day keys and print the same days on every render, and each ICU call
  // costs microseconds. The formatter is fixed to one pattern, locale and zone, so an
  // answer never goes stale; a memo is emptied when it is full.
  std::unordered_map<std::string, std::optional<Date>> parsedTexts;
  std::unordered_map<double, std::string> formattedInstants;
  static constexpr std::size_t memoLimit = 4096;

  std::optional<Date> parse(std::string_view text) {
    std::scoped_lock lock(mutex);
    std::string key(text);
    if (auto found = parsedTexts.find(key); found != parsedTexts.end()) return found->second;
    if (parsedTexts.size() >= memoLimit) parsedTexts.clear();
    std::optional<Date> result = parseWithICU(icu::UnicodeString::fromUTF8(text));
    parsedTexts.emplace(std::move(key), result);
    return result;
  }

  std::string format(Date date) {
    std::scoped_lock lock(mutex);
    const double key = date.unixSeconds();
    if (auto found = formattedInstants.find(key); found != formattedInstants.end()) return found->second;
    if (formattedInstants.size() >= memoLimit) formattedInstants.clear();
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return formattedInstants.emplace(key, toUTF8(text)).first->second;
  }

  std::optional<Date> parseWithICU(const icu::UnicodeString& text) {
    icu::SimpleDateFormat& parser = patternHasZone ? *formatter : *utcParser;
    icu::ParsePosition position(0);
    UDate parsed = parser.parse(text, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
    if (patternHasZone) return toDate(parsed);
    return placeWallTime(parsed);
  }

  Date placeWallTime(UDate utcWallTime) {
    UErrorCode status = U_ZERO_ERROR;
    utcFields->setTime(utcWallTime, status);
    wallTime->clear();
    for (UCalendarDateFields field :
         {UCAL_ERA, UCAL_YEAR, UCAL_MONTH, UCAL_DATE, UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) {
      wallTime->set(field, utcFields->get(field, status));
    }
    return toDate(wallTime->getTime(status));
  }
};

icu::UnicodeString bestPattern(icu::DateTimePatternGenerator& generator, const std::string& skeleton) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString pattern = generator.getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
  check(status, "pattern for skeleton");
  return pattern;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const icu::UnicodeString& pattern, const icu::Locale& locale,
                                                     icu::TimeZone* adoptedZone) {
  UErrorCode status = U_ZERO_ERROR;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  check(status, "date format");
  formatter->adoptCalendar(makeGregorianCalendar(adoptedZone, locale).release());
  formatter->setLenient(false);
  return formatter;
}

// Formatters and pattern generators are costly to build (a generator loads much of the
// locale's data), so they are made once per pattern, locale and zone and then shared.
class FormatterCache {
public:
  static FormatterCache& shared() {
    static FormatterCache cache;
    return cache;
  }

  std::shared_ptr<CachedFormatter> formatter(const ResolvedRequest& request) {
    std::scoped_lock lock(mutex);
    std::shared_ptr<CachedFormatter>& entry = formatters[request];
    if (!entry) entry = make(request);
    return entry;
  }

private:
  std::shared_ptr<CachedFormatter> make(const ResolvedRequest& request) {
    icu::Locale locale = gregorianLocale(icu::Locale(request.localeId.c_str()));
    icu::UnicodeString zoneId = icu::UnicodeString::fromUTF8(request.timeZoneId);
    icu::UnicodeString pattern = request.kind == PatternKind::fixed ? icu::UnicodeString::fromUTF8(request.text)
                                                                    : bestPattern(generator(locale), request.text);
    auto entry = std::make_shared<CachedFormatter>();
    entry->pattern = toUTF8(pattern);
    entry->formatter = makeFormatter(pattern, locale, icu::TimeZone::createTimeZone(zoneId));
    entry->utcParser = makeFormatter(pattern, locale, icu::TimeZone::getGMT()->clone());
    entry->utcFields = makeGregorianCalendar(icu::TimeZone::getGMT()->clone(), locale);
    entry->wallTime = makeGregorianCalendar(icu::TimeZone::createTimeZone(zoneId), locale);
    entry->patternHasZone = hasZoneField(pattern);
    return entry;
  }

  icu::DateTimePatternGenerator& generator(const icu::Locale& locale) {
    std::unique_ptr<icu::DateTimePatternGenerator>& entry = generators[locale.getName()];
    if (!entry) {
      UErrorCode status = U_ZERO_ERROR;
      entry.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
      check(status, "pattern generator");
    }
    return *entry;
  }

  std::mutex mutex;
  std::map<ResolvedRequest, std::shared_ptr<CachedFormatter>> formatters;
  std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
};

ResolvedRequest resolve(const FormatRequest& request) {
  return ResolvedRequest{
      .kind = request.kind,
      .text = request.text,
      .localeId = request.localeId.empty() ? deviceLocaleId() : request.localeId,
      .timeZoneId = request.timeZoneId.empty() ? deviceTimeZoneId() : request.timeZoneId,
  };
}

}  // namespace

// The request, and the cached formatter it resolved to under the device settings of
// `generation`; a later change of the device's zone or locale resolves it again.
struct DateFormat::Impl {
  FormatRequest request;
  std::mutex mutex;
  std::uint64_t generation = 0;
  std::shared_ptr<CachedFormatter> resolved;

  explicit Impl(FormatRequest request) : request(std::move(request)) {}

  std::shared_ptr<CachedFormatter> formatter() {
    std::scoped_lock lock(mutex);
    std::uint64_t current = deviceSettingsGeneration();
    if (!resolved || current != generation) {
      resolved = FormatterCache::shared().formatter(resolve(request));
      generation = current;
    }
    return resolved;
  }
};

DateFormat::DateFormat(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

DateFormat DateFormat::fixed(std::string_view pattern, std::string_view localeId) {
  return DateFormat(
      std::make_unique<Impl>(FormatRequest{PatternKind::fixed, std::string(pattern), std::string(localeId), {}}));
}

DateFormat DateFormat::skeleton(std::string_view skeleton, std::string_view localeId) {
  return DateFormat(
      std::make_unique<Impl>(FormatRequest{PatternKind::skeleton, std::string(skeleton), std::string(localeId), {}}));
}

DateFormat DateFormat::fixedInTimeZone(std::string_view pattern, std::string_view localeId,
                                       std::string_view timeZoneId) {
  return DateFormat(std::make_unique<Impl>(
      FormatRequest{PatternKind::fixed, std::string(pattern), std::string(localeId), std::string(timeZoneId)}));
}

DateFormat::DateFormat(const DateFormat& other) : impl(std::make_unique<Impl>(other.impl->request)) {}

DateFormat& DateFormat::operator=(const DateFormat& other) {
  if (this != &other) impl = std::make_unique<Impl>(other.impl->request);
  return *this;
}

DateFormat::~DateFormat() = default;

std::string DateFormat::format(Date date) const { return impl->formatter()->format(date); }

std::optional<Date> DateFormat::parse(std::string_view text) const { return impl->formatter()->parse(text); }

std::string DateFormat::pattern() const { return impl->formatter()->pattern; }

}  // namespace quorvel
