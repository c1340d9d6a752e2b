#pragma once
// The device time zone and locale come from the process environment (TZ, then
// LC_ALL / LC_TIME / LANG). Tests pin both with `setDeviceTimeZoneAndLocale`.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// Reads TZ and the locale variables and makes them ICU's defaults. Called once at start.
void applyDeviceTimeZoneAndLocaleFromEnvironment();
void setDeviceTimeZoneAndLocale(const std::string& timeZoneId, const std::string& localeId);
std::string deviceTimeZoneId();
std::string deviceLocaleId();

// Counts the changes made by the two functions above. Formatters that follow the
// device compare it to know when to pick up the new zone and locale.
std::uint64_t deviceSettingsGeneration();

// The user's preferred languages, most wanted first, as BCP 47 tags ("pt-PT"): what the
// browser page last reported; empty until it reports. Tests set it directly. Any thread.
std::vector<std::string> preferredLanguages();
void setPreferredLanguages(std::vector<std::string> languages);

}  // namespace quorvel
