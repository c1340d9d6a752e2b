#include "app/model/backend_timestamp.h"

#include <string>

#include "platform/runtime/clock.h"
#include "platform/time/iso8601.h"

namespace quorvel {

namespace {

// The text with its fraction cut to three digits; none when it has no fraction followed by a zone.
std::optional<std::string> withMillisecondFraction(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // Searching from the dot keeps the dashes of the date from being taken for a zone.
  const std::size_t zone = text.find_first_of("+-Z", dot);
  if (zone == std::string_view::npos) return std::nullopt;
  const std::string_view fraction = text.substr(dot + 1, zone - dot - 1);
  return std::string(text.substr(0, dot)) + "." + std::string(fraction.substr(0, 3)) + std::string(text.substr(zone));
}

}  // namespace

Date parseBackendTimestamp(std::string_view text) {
  if (const std::optional<Date> date = iso8601::parseFractional(text)) return *date;
  if (const std::optional<Date> date = iso8601::parsePlain(text)) return *date;
  if (const std::optional<std::string> rebuilt = withMillisecondFraction(text))
    if (const std::optional<Date> date = iso8601::parseFractional(*rebuilt)) return *date;
  return Clock::shared().now();
}

}  // namespace quorvel
