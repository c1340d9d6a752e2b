#pragma once
// An instant, as the platform counts it: seconds since 2001-01-01T00:00:00Z.
// Stored JSON writes instants in exactly this form, so the type keeps it as is.
//
//   Date start = Date::fromUnixSeconds(1'700'000'000);
//   Date later = start + 90.0;   // ninety seconds later

#include <compare>

namespace quorvel {

struct Date {
  // Seconds between 1970-01-01 and 2001-01-01, both UTC.
  static constexpr double referenceDateUnixSeconds = 978'307'200.0;

  double secondsSinceReferenceDate = 0;

  static constexpr Date fromUnixSeconds(double unixSeconds) { return Date{unixSeconds - referenceDateUnixSeconds}; }
  constexpr double unixSeconds() const { return secondsSinceReferenceDate + referenceDateUnixSeconds; }

  constexpr Date operator+(double seconds) const { return Date{secondsSinceReferenceDate + seconds}; }
  constexpr Date operator-(double seconds) const { return Date{secondsSinceReferenceDate - seconds}; }
  constexpr double operator-(Date other) const { return secondsSinceReferenceDate - other.secondsSinceReferenceDate; }

  friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace quorvel
