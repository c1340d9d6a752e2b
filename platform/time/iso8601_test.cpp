/*
 * Pins down which date-times the ISO 8601 functions accept and what they write. Parsed results are
 * compared either with a Date built from Unix seconds or, through `text`, with their form in UTC.
 * The last test sends dates through `format` and `parsePlain` and expects them back unchanged.
 */
#include "platform/time/iso8601.h"

#include <gtest/gtest.h>

#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// Makes a failed parse show up as "none" in a comparison instead of dereferencing an empty
// optional.
std::string text(std::optional<Date> date) { return date ? iso8601::format(*date) : "none"; }

TEST(Iso8601Test, WritesUtcWholeSeconds) {
  EXPECT_EQ(iso8601::format(Date::fromUnixSeconds(1'741'091'400)), "2025-03-04T12:30:00Z");
  // The fraction is dropped, not rounded up to the next second.
  EXPECT_EQ(iso8601::format(Date::fromUnixSeconds(1'741'091'400.999)), "2025-03-04T12:30:00Z");
  // Date's own zero is the start of 2001, so it differs from Unix second 0 on the next line.
  EXPECT_EQ(iso8601::format(Date{0}), "2001-01-01T00:00:00Z");
  EXPECT_EQ(iso8601::format(Date::fromUnixSeconds(0)), "1970-01-01T00:00:00Z");
  // Half a second before 1970 belongs to the second that began at 23:59:59.
  EXPECT_EQ(iso8601::format(Date::fromUnixSeconds(-0.5)), "1969-12-31T23:59:59Z");
  EXPECT_EQ(iso8601::format(Date::fromUnixSeconds(951'782'400)), "2000-02-29T00:00:00Z");
}

TEST(Iso8601Test, WritesLocalTimesInUtc) {
  Calendar berlin = Calendar::named("Europe/Berlin", "en_US");
  // Berlin is two hours ahead of UTC in June, so 14:30 there is 12:30Z.
  EXPECT_EQ(iso8601::format(*berlin.date(2025, 6, 4, 14, 30)), "2025-06-04T12:30:00Z");
}

TEST(Iso8601Test, FractionalFormRequiresOneToThreeDigits) {
  EXPECT_EQ(iso8601::parseFractional("2024-05-01T10:00:00.123Z"), Date::fromUnixSeconds(1'714'557'600.123));
  EXPECT_EQ(iso8601::parseFractional("2024-05-01T10:00:00.5Z"), Date::fromUnixSeconds(1'714'557'600.5));
  // 10:00 at +02:00 is 7200 seconds earlier than 10:00Z, and ".12" means 120 milliseconds, not 12.
  EXPECT_EQ(iso8601::parseFractional("2024-05-01T10:00:00.12+02:00"), Date::fromUnixSeconds(1'714'550'400.12));
  EXPECT_EQ(iso8601::parseFractional("2024-05-01T10:00:00.123+00:00"), Date::fromUnixSeconds(1'714'557'600.123));
  // A zone west of UTC is added back: 10:00 plus 5:30 is 15:30.
  EXPECT_EQ(text(iso8601::parseFractional("2024-05-01T10:00:00.000-05:30")), "2024-05-01T15:30:00Z");
  EXPECT_FALSE(iso8601::parseFractional("2024-05-01T10:00:00Z"));
  EXPECT_FALSE(iso8601::parseFractional("2024-05-01T10:00:00.Z"));
  EXPECT_FALSE(iso8601::parseFractional("2024-05-01T10:00:00.1234Z"));
  EXPECT_FALSE(iso8601::parseFractional("2024-05-01T10:00:00.123456+00:00"));
  EXPECT_FALSE(iso8601::parseFractional("2024-05-01T10:00:00,123Z"));
}

TEST(Iso8601Test, PlainFormRejectsAFraction) {
  EXPECT_EQ(iso8601::parsePlain("2024-05-01T10:00:00Z"), Date::fromUnixSeconds(1'714'557'600));
  EXPECT_EQ(text(iso8601::parsePlain("2024-05-01T10:00:00+02:00")), "2024-05-01T08:00:00Z");
  // The offset can move the date too: 23:30 plus one hour is 00:30 on the next day.
  EXPECT_EQ(text(iso8601::parsePlain("2024-05-01T23:30:00-01:00")), "2024-05-02T00:30:00Z");
  // A negative zero offset is accepted and means UTC.
  EXPECT_EQ(text(iso8601::parsePlain("2024-12-31T23:59:59-00:00")), "2024-12-31T23:59:59Z");
  EXPECT_FALSE(iso8601::parsePlain("2024-05-01T10:00:00.123Z"));
  EXPECT_FALSE(iso8601::parsePlain("2024-05-01T10:00:00.5+02:00"));
}

TEST(Iso8601Test, OtherTextDoesNotParse) {
  for (const char* other : {"",
                            "2024-05-01 10:00:00",
                            "2024-05-01T10:00:00.5",
                            "2024-05-01T10:00:00",
                            "2024-05-01",
                            "2024-05-01T10:00Z",
                            "2024-05-01T10:00:00z",
                            "2024-05-01t10:00:00Z",
                            "2024-05-01T10:00:00+0200",
                            "2024-05-01T10:00:00+02",
                            "2024-05-01T10:00:00 +02:00",
                            "2024-05-01T10:00:00Z ",
                            " 2024-05-01T10:00:00Z",
                            "2024-5-01T10:00:00Z",
                            "24-05-01T10:00:00Z",
                            "2024-13-01T10:00:00Z",
                            "2024-02-30T10:00:00Z",
                            "2023-02-29T10:00:00Z",
                            "2024-05-01T24:00:00Z",
                            "2024-05-01T10:60:00Z",
                            "2024-05-01T10:00:60Z",
                            "2024-05-01T10:00:00+24:00",
                            "2024-05-01T10:00:00+02:60",
                            "2024-05-01T10:00:00UTC",
                            "+2024-05-01T10:00:00Z",
                            "\xFF\xFE"}) {
    EXPECT_FALSE(iso8601::parsePlain(other)) << other;
    // Here nearly every text already fails for want of a fraction; `parsePlain` is what reaches
    // the separate range and zone rules.
    EXPECT_FALSE(iso8601::parseFractional(other)) << other;
  }
}

TEST(Iso8601Test, WhatItWritesItReads) {
  // Whole seconds only, since `format` drops fractions. The values include a leap day, the last
  // second of 2099 and a day before 1970.
  for (double unixSeconds : {0.0, 951'782'400.0, 1'741'091'400.0, 4'102'444'799.0, -86'400.0}) {
    Date date = Date::fromUnixSeconds(unixSeconds);
    EXPECT_EQ(iso8601::parsePlain(iso8601::format(date)), date);
  }
}

}  // namespace
}  // namespace quorvel
