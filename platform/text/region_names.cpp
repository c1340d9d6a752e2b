#include "platform/text/region_names.h"

#include <unicode/locid.h>

#include "platform/text/icu_strings.h"

namespace quorvel::text {

std::optional<std::string> regionDisplayName(std::string_view regionCode, std::string_view localeId) {
  const std::string code(regionCode);
  // A locale of the region alone ("und_DE") names just the country.
  const icu::Locale region("und", code.c_str());
  const icu::Locale display(std::string(localeId).c_str());
  icu::UnicodeString name;
  region.getDisplayCountry(display, name);
  const std::string result = toUtf8(name);
  if (result.empty() || result == code) return std::nullopt;
  return result;
}

}  // namespace quorvel::text
