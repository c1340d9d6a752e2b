/*
 * Runs the timestamp reader over texts it can and cannot read, with the clock held by hand so that
 * the fallback to the current time can be recognised.
 */
#include "app/model/backend_timestamp.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/clock.h"

namespace quorvel {
namespace {

constexpr double mayFirstTenUTC = 1714557600;  // 2024-05-01T10:00:00Z

TEST(BackendTimestampTest, ReadsTimestampsAndCutsLongFractionsToMilliseconds) {
  // The clock stands far from every expected date, so a text that fell back to now could not pass
  // as read.
  ScopedManualClock clock(Date::fromUnixSeconds(5));
  // Long fractions are cut, not rounded: .987654 gives .987. Offsets are applied as well: 11:00 at
  // -01:00 is 12:00 UTC, two hours after the base time.
  const std::vector<std::pair<std::string, double>> cases = {
      {"2024-05-01T10:00:00Z", mayFirstTenUTC},
      {"2024-05-01T10:00:00.123Z", mayFirstTenUTC + 0.123},
      {"2024-05-01T10:00:00.123456+00:00", mayFirstTenUTC + 0.123},
      {"2024-05-01T12:00:00.987654+02:00", mayFirstTenUTC + 0.987},
      {"2024-05-01T10:00:00.5Z", mayFirstTenUTC + 0.5},
      {"2024-05-01T11:00:00.1234567-01:00", mayFirstTenUTC + 2 * 3600 + 0.123},
  };
  for (const auto& [text, unixSeconds] : cases)
    EXPECT_NEAR(parseBackendTimestamp(text).unixSeconds(), unixSeconds, 1e-6) << text;
}

TEST(BackendTimestampTest, GivesTheCurrentTimeForWhatItCannotRead) {
  ScopedManualClock clock(Date::fromUnixSeconds(1'800'000'000));
  const std::vector<std::string> unreadable = {
      "2024-05-01 10:00:00",    // no dot, and neither form reads it
      "2024-05-01T10:00:00.5",  // a fraction without a zone after it
      "",
      "2024-05-01T10:00:00.Z",  // an empty fraction stays unreadable
      "yesterday.at noon",
  };
  for (const std::string& text : unreadable) EXPECT_EQ(parseBackendTimestamp(text), clock->now()) << text;
}

}  // namespace
}  // namespace quorvel
