/*
 * Turns the card's expiry text into dates and day counts, and converts the record to and from
 * JSON.
 */
#include "model/card_details.h"

#include "model/day_key.h"
#include "model/json_fields.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {

const DateFormat& cardDayFormatter() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const DateFormat formatter = makeDayFormatter();
  return formatter;
}

std::optional<Date> CardDetails::expiryDate(std::string_view from) {
  if (from.empty()) return std::nullopt;
  const std::optional<Date> parsed = cardDayFormatter().parse(from);
  if (!parsed) return std::nullopt;
  return Calendar::current().startOfDay(*parsed);
}

std::optional<int> CardDetails::daysLeft(std::string_view until) {
  const std::optional<Date> expiry = expiryDate(until);
  if (!expiry) return std::nullopt;
  const Calendar calendar = Calendar::current();
  // Both ends are starts of days, so the hour does not matter: late in the evening, a card
  // expiring tomorrow still has 1 day left.
  return calendar.daysBetween(calendar.startOfDay(Clock::shared().now()), *expiry);
}

std::string CardDetails::dayKey(int days) {
  return cardDayFormatter().format(Calendar::current().addingDays(days, Clock::shared().now()));
}

void to_json(nlohmann::ordered_json& value, const CardDetails& details) {
  value = nlohmann::ordered_json{{"name", details.name}, {"number", details.number}, {"expires", details.expires}};
}

void from_json(const nlohmann::ordered_json& value, CardDetails& details) {
  json::requireObject(value, "card details");
  // The three texts are read before the assignment, so a missing key throws and leaves `details`
  // unchanged.
  details = CardDetails{json::requireText(value, "name"), json::requireText(value, "number"),
                        json::requireText(value, "expires")};
}

}  // namespace quorvel
