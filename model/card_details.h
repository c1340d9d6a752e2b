#pragma once
// The typed details of the student card, and the expiry-day helpers of the card
// screen. `expires` is a day key "yyyy-MM-dd" or empty; the empty record means no
// details. Its JSON object always holds "name", "number" and "expires".
//
//   std::optional<int> left = card.details().daysLeft();      // 0 on the expiry day
//   details.expires = CardDetails::dayKey(365);               // one year ahead

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"
#include "platform/time/date_format.h"

namespace quorvel {

// The card's day formatter: Gregorian, "en_US_POSIX", "yyyy-MM-dd", the device's time zone; made once.
// The card screens call it `expiryFormatter`.
const DateFormat& cardDayFormatter();

struct CardDetails {
  std::string name;
  std::string number;
  std::string expires;

  // The start of the expiry day; none when `expires` is empty or no day key.
  std::optional<Date> expiryDate() const { return expiryDate(expires); }
  // Whole calendar days from today to the expiry day (negative after it).
  std::optional<int> daysLeft() const { return daysLeft(expires); }

  static std::optional<Date> expiryDate(std::string_view from);
  static std::optional<int> daysLeft(std::string_view until);
  // The day key of the day `days` calendar days after today; the card screens call it
  // `expiryString`.
  static std::string dayKey(int days);

  friend bool operator==(const CardDetails&, const CardDetails&) = default;
};

void to_json(nlohmann::ordered_json& value, const CardDetails& details);
void from_json(const nlohmann::ordered_json& value, CardDetails& details);

}  // namespace quorvel
