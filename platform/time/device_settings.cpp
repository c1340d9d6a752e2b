#include "platform/time/device_settings.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace quorvel {
namespace {

std::atomic<std::uint64_t> settingsGeneration = 0;

std::mutex languagesMutex;
std::vector<std::string> reportedLanguages;

std::string_view environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// TZ holds an Olson id, optionally after a ':' ("Europe/Berlin", ":Europe/Berlin").
// Anything else (unset, a POSIX rule such as "CET-1CEST") is left to ICU's own
// host detection, which also reads /etc/localtime.
icu::TimeZone* timeZoneFromEnvironment() {
  std::string_view id = environmentValue("TZ");
  if (id.starts_with(':')) id.remove_prefix(1);
  if (!id.empty()) {
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id));
    if (*zone != icu::TimeZone::getUnknown()) return zone;
    delete zone;
  }
  return icu::TimeZone::detectHostTimeZone();
}

// The first non-empty of LC_ALL, LC_TIME and LANG, as POSIX writes it
// ("de_DE.UTF-8", "ca_ES.UTF-8@valencia"); "C" and "POSIX" are en_US_POSIX.
icu::Locale localeFromEnvironment() {
  std::string_view id;
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    id = environmentValue(name);
    if (!id.empty()) break;
  }
  if (id.empty() || id == "C" || id == "POSIX" || id.starts_with("C.")) return icu::Locale("en_US_POSIX");
  return icu::Locale::createCanonical(std::string(id).c_str());
}

void adoptDefaults(icu::TimeZone* zone, const icu::Locale& locale) {
  icu::TimeZone::adoptDefault(zone);
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(locale, status);
  settingsGeneration.fetch_add(1);
}

}  // namespace

void applyDeviceTimeZoneAndLocaleFromEnvironment() {
  adoptDefaults(timeZoneFromEnvironment(), localeFromEnvironment());
}

void setDeviceTimeZoneAndLocale(const std::string& timeZoneId, const std::string& localeId) {
  adoptDefaults(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)), icu::Locale(localeId.c_str()));
}

std::string deviceTimeZoneId() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  icu::UnicodeString id;
  std::string text;
  zone->getID(id).toUTF8String(text);
  return text;
}

std::string deviceLocaleId() { return icu::Locale::getDefault().getName(); }

std::uint64_t deviceSettingsGeneration() { return settingsGeneration.load(); }

std::vector<std::string> preferredLanguages() {
  std::lock_guard lock(languagesMutex);
  return reportedLanguages;
}

void setPreferredLanguages(std::vector<std::string> languages) {
  std::lock_guard lock(languagesMutex);
  reportedLanguages = std::move(languages);
}

}  // namespace quorvel
