#include "platform/time/date_format.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "platform/time/device_settings.h"
#include "platform/time/iso8601.h"

namespace quorvel {
namespace {

Date utc(std::string_view text) { return *iso8601::parsePlain(text); }

std::string text(std::optional<Date> date) { return date ? iso8601::format(*date) : "none"; }

class DateFormatTest : public testing::Test {
protected:
  void SetUp() override { setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US"); }

  DateFormat dayFormatter = DateFormat::fixed("yyyy-MM-dd", "en_US_POSIX");
};

TEST_F(DateFormatTest, DayKeysUseTheLocalDay) {
  EXPECT_EQ(dayFormatter.format(utc("2025-03-04T12:00:00Z")), "2025-03-04");
  EXPECT_EQ(dayFormatter.format(utc("2025-03-03T23:30:00Z")), "2025-03-04");  // 00:30 local
  EXPECT_EQ(dayFormatter.format(utc("2025-03-04T22:59:59Z")), "2025-03-04");
  EXPECT_EQ(dayFormatter.format(utc("2025-12-29T12:00:00Z")), "2025-12-29");  // calendar year, not week year
  EXPECT_EQ(dayFormatter.pattern(), "yyyy-MM-dd");
}

TEST_F(DateFormatTest, ParsingADayKeyGivesLocalMidnight) {
  EXPECT_EQ(text(dayFormatter.parse("2025-03-04")), "2025-03-03T23:00:00Z");
  EXPECT_EQ(text(dayFormatter.parse("2025-07-01")), "2025-06-30T22:00:00Z");
  EXPECT_EQ(text(dayFormatter.parse("2025-03-30")), "2025-03-29T23:00:00Z");  // the spring change day
  EXPECT_EQ(text(dayFormatter.parse("2024-02-29")), "2024-02-28T23:00:00Z");
}

TEST_F(DateFormatTest, ParsingRejectsOtherText) {
  for (const char* other : {"", "2025-13-01", "2025-00-10", "2025-02-30", "2025-02-29", "2025-3-4", "2025-03-4",
                            "2025/03/04", "20250304", "04-03-2025", "2025-03-04x", "2025-03-04 ", "2025-03-04T00:00",
                            "2025-03-04\n", "day", "-", "2025-03-04\xEF\xBC\x90", "\xFF\xFE"}) {
    EXPECT_FALSE(dayFormatter.parse(other)) << other;
  }
}

TEST_F(DateFormatTest, ParsingADayWithoutMidnightGivesItsFirstMoment) {
  setDeviceTimeZoneAndLocale("America/Havana", "es_CU");  // 00:00 -> 01:00 on 9 March 2025
  EXPECT_EQ(text(dayFormatter.parse("2025-03-09")), "2025-03-09T05:00:00Z");
  EXPECT_EQ(text(dayFormatter.parse("2025-03-08")), "2025-03-08T05:00:00Z");
}

TEST_F(DateFormatTest, ParsingAClockTimeFollowsTheCalendarRules) {
  DateFormat minutes = DateFormat::fixed("yyyy-MM-dd HH:mm", "en_US_POSIX");
  EXPECT_EQ(text(minutes.parse("2025-03-30 02:30")), "2025-03-30T01:00:00Z");  // skipped: next valid
  EXPECT_EQ(text(minutes.parse("2025-10-26 02:30")), "2025-10-26T00:30:00Z");  // repeated: the first
  EXPECT_EQ(text(minutes.parse("2025-03-04 24:00")), "none");
}

TEST_F(DateFormatTest, APatternWithAZoneUsesTheParsedOffset) {
  DateFormat withOffset = DateFormat::fixed("yyyy-MM-dd HH:mm xxx", "en_US_POSIX");
  EXPECT_EQ(text(withOffset.parse("2025-03-04 10:00 +05:00")), "2025-03-04T05:00:00Z");
  EXPECT_EQ(withOffset.format(utc("2025-03-04T05:00:00Z")), "2025-03-04 06:00 +01:00");
}

TEST_F(DateFormatTest, FollowsAChangeOfTheDeviceZone) {
  Date instant = utc("2025-03-04T23:30:00Z");
  EXPECT_EQ(dayFormatter.format(instant), "2025-03-05");
  setDeviceTimeZoneAndLocale("America/New_York", "en_US");
  EXPECT_EQ(dayFormatter.format(instant), "2025-03-04");
  EXPECT_EQ(text(dayFormatter.parse("2025-03-04")), "2025-03-04T05:00:00Z");
  DateFormat copy = dayFormatter;
  setDeviceTimeZoneAndLocale("Pacific/Auckland", "en_NZ");
  EXPECT_EQ(copy.format(instant), "2025-03-05");
}

// Answers are kept per pattern, locale and zone: asking again gives the first answer,
// and a zone change gives that zone's, also for texts and instants asked before.
TEST_F(DateFormatTest, AskingAgainGivesTheSameAnswerInTheZoneOfTheTime) {
  const Date instant = utc("2025-03-04T23:30:00Z");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(text(dayFormatter.parse("2025-03-04")), "2025-03-03T23:00:00Z");
    EXPECT_FALSE(dayFormatter.parse("2025-02-30"));
    EXPECT_EQ(dayFormatter.format(instant), "2025-03-05");
  }
  setDeviceTimeZoneAndLocale("America/New_York", "en_US");
  EXPECT_EQ(text(dayFormatter.parse("2025-03-04")), "2025-03-04T05:00:00Z");
  EXPECT_FALSE(dayFormatter.parse("2025-02-30"));
  EXPECT_EQ(dayFormatter.format(instant), "2025-03-04");
  setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
  EXPECT_EQ(text(dayFormatter.parse("2025-03-04")), "2025-03-03T23:00:00Z");
  EXPECT_EQ(dayFormatter.format(instant), "2025-03-05");
}

TEST_F(DateFormatTest, ANamedZoneStaysPut) {
  DateFormat inUtc = DateFormat::fixedInTimeZone("yyyy-MM-dd HH:mm", "en_US_POSIX", "UTC");
  Date instant = utc("2025-03-04T23:30:00Z");
  EXPECT_EQ(inUtc.format(instant), "2025-03-04 23:30");
  setDeviceTimeZoneAndLocale("Pacific/Auckland", "en_NZ");
  EXPECT_EQ(inUtc.format(instant), "2025-03-04 23:30");
  EXPECT_EQ(text(inUtc.parse("2025-03-30 02:30")), "2025-03-30T02:30:00Z");
}

TEST_F(DateFormatTest, FixedEnglishPatterns) {
  Date monday = utc("2025-03-03T13:30:00Z");  // 14:30 in Berlin
  EXPECT_EQ(DateFormat::fixed("EEEE d MMM", "en_US").format(monday), "Monday 3 Mar");
  EXPECT_EQ(DateFormat::fixed("HH:mm", "en_US_POSIX").format(monday), "14:30");
  EXPECT_EQ(DateFormat::fixed("MMM", "en_US").format(monday), "Mar");
  EXPECT_EQ(DateFormat::fixed("d", "en_US_POSIX").format(monday), "3");
  EXPECT_EQ(DateFormat::fixed("EEEE", "en_US").format(monday), "Monday");
  EXPECT_EQ(DateFormat::fixed("d MMM", "en_US").format(monday), "3 Mar");
  setDeviceTimeZoneAndLocale("Europe/Berlin", "de_DE");
  EXPECT_EQ(DateFormat::fixed("EEEE d MMM", "en_US").format(monday), "Monday 3 Mar");
}

TEST_F(DateFormatTest, AnEmptyLocaleIsTheDeviceLocale) {
  DateFormat weekday = DateFormat::fixed("EEEE", "");
  Date monday = utc("2025-03-03T12:00:00Z");
  EXPECT_EQ(weekday.format(monday), "Monday");
  setDeviceTimeZoneAndLocale("Europe/Berlin", "de_DE");
  EXPECT_EQ(weekday.format(monday), "Montag");
}

// What ICU itself writes for a skeleton in a locale, in Europe/Berlin.
std::string icuSkeletonText(const char* skeleton, const char* localeId, Date date) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale(localeId);
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
  icu::SimpleDateFormat formatter(pattern, locale, status);
  formatter.adoptTimeZone(icu::TimeZone::createTimeZone("Europe/Berlin"));
  icu::UnicodeString result;
  formatter.format(date.unixSeconds() * 1000.0, result);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::string text;
  return result.toUTF8String(text);
}

TEST_F(DateFormatTest, SkeletonsGiveTheLocalePattern) {
  Date monday = utc("2025-03-03T13:30:00Z");
  for (const char* localeId : {"en_US", "en_GB", "de_DE", "pt_PT", "ca_ES"}) {
    for (const char* skeleton : {"EEEdMMM", "EEEEdMMMM", "EEEEdMMMMy", "dMMM", "EEEjmm", "MMMMy", "MMMy", "y", "EEE"}) {
      EXPECT_EQ(DateFormat::skeleton(skeleton, localeId).format(monday), icuSkeletonText(skeleton, localeId, monday))
          << skeleton << " in " << localeId;
    }
  }
  EXPECT_EQ(DateFormat::skeleton("EEEdMMM", "en_US").pattern(), "EEE, MMM d");
}

TEST_F(DateFormatTest, SkeletonsFollowTheDeviceLocale) {
  Date monday = utc("2025-03-03T13:30:00Z");
  DateFormat dayLabel = DateFormat::skeleton("EEEdMMM");
  EXPECT_EQ(dayLabel.format(monday), icuSkeletonText("EEEdMMM", "en_US", monday));
  setDeviceTimeZoneAndLocale("Europe/Berlin", "de_DE");
  EXPECT_EQ(dayLabel.format(monday), icuSkeletonText("EEEdMMM", "de_DE", monday));
}

TEST_F(DateFormatTest, AlwaysGregorian) {
  Date instant = utc("2025-03-04T12:00:00Z");
  EXPECT_EQ(DateFormat::fixed("yyyy-MM-dd", "th_TH@calendar=buddhist").format(instant), "2025-03-04");
  setDeviceTimeZoneAndLocale("Asia/Tokyo", "ja_JP@calendar=japanese");
  EXPECT_EQ(DateFormat::skeleton("y", "en_US").format(instant), "2025");
  EXPECT_EQ(DateFormat::fixed("yyyy-MM-dd", "").format(instant), "2025-03-04");
}

TEST_F(DateFormatTest, ThreadsShareAFormatter) {
  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&, thread] {
      for (int day = 0; day < 400; ++day) {
        std::string key = dayFormatter.format(utc("2025-01-01T11:00:00Z") + (day + thread) * 86400.0);
        std::optional<Date> midnight = dayFormatter.parse(key);
        if (!midnight || dayFormatter.format(*midnight) != key) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace quorvel
