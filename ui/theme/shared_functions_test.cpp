/*
 * Checks legal page addresses, e-mail validation and trimming, and the day key, mostly by running
 * tables of inputs against expected results. The legal page and day key tests work by changing
 * device settings that outlive a single test, so the fixture clears the languages and the day key
 * test ends on a plain locale.
 */
#include <gtest/gtest.h>

#include "platform/time/device_settings.h"
#include "ui/theme/day_key_string.h"
#include "ui/theme/email_address.h"
#include "ui/theme/legal_page.h"

namespace quorvel {
namespace {

class LegalPageTest : public ::testing::Test {
protected:
  ~LegalPageTest() override { setPreferredLanguages({}); }
  static std::string path(LegalPage page) {
    // Cuts the base address off by its length alone, so the expected paths hold for whatever site
    // the build names.
    return legalPageURL(page).substr(std::string(QUORVEL_LEGAL_SITE_URL).size());
  }
};

TEST_F(LegalPageTest, PortugueseOfAnyCountryFirstDropsTheEnglishPrefix) {
  struct Case {
    std::vector<std::string> languages;
    const char* termsPath;
  };
  // The third case has Portuguese in second place and still expects "/en": later entries in the
  // list do not count.
  const Case cases[] = {
      {{"pt-PT", "en-GB"}, "/terms"}, {{"pt-BR"}, "/terms"}, {{"en-US", "pt-PT"}, "/en/terms"},
      {{"de-DE"}, "/en/terms"},       {{}, "/en/terms"},     {{"PT-pt"}, "/en/terms"},
  };
  for (const Case& testCase : cases) {
    setPreferredLanguages(testCase.languages);
    EXPECT_EQ(path(LegalPage::terms), testCase.termsPath)
        << (testCase.languages.empty() ? "none" : testCase.languages[0]);
  }
}

TEST_F(LegalPageTest, EveryPageHasItsSegmentUnderTheBaseAddress) {
  setPreferredLanguages({"en"});
  // Compares the whole address, because path() drops the first characters unseen and would not
  // notice a wrong base.
  EXPECT_EQ(legalPageURL(LegalPage::privacy), std::string(QUORVEL_LEGAL_SITE_URL) + "/en/privacy");
  EXPECT_EQ(path(LegalPage::support), "/en/support");
  EXPECT_EQ(path(LegalPage::deleteAccount), "/en/delete-account");
  EXPECT_EQ(path(LegalPage::cookies), "/en/cookies");
  EXPECT_EQ(path(LegalPage::legalNotice), "/en/legal-notice");
}

TEST(EmailAddressTest, AcceptsWellFormedAddressesAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"ana@uni.pt", true},
      {"  Ana.Silva@Uni.PT\t", true},
      {"@uni.pt", false},
      {"ana@@uni.pt", false},
      {"ana@b@uni.pt", false},
      {"ana silva@uni.pt", false},
      {"ana@unipt", false},
      {"ana@uni.", false},
      {"ana@uni.pt\n\n", false},
      {"", false},
      // Line breaks are not trimmed, but ICU's "$" also matches before one final line break.
      {"ana@uni.pt\n", true},
  };
  for (const Case& testCase : cases) EXPECT_EQ(isValidEmail(testCase.text), testCase.valid) << testCase.text;
}

TEST(EmailAddressTest, WhatIsSentIsWhatWasChecked) {
  const struct {
    const char* typed;
    const char* sent;
  } cases[] = {
      {"ana@uni.pt\u00A0", "ana@uni.pt"},
      {"\u00A0\u2007 Ana@Uni.PT\t", "Ana@Uni.PT"},
      {"\u202Fana@uni.pt", "ana@uni.pt"},
      {"ana@uni.pt\n", "ana@uni.pt\n"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(trimmedEmail(testCase.typed), testCase.sent) << testCase.typed;
    // Validates the text as typed, not the trimmed one, so both functions must agree on which
    // surrounding characters are ignored.
    EXPECT_TRUE(isValidEmail(testCase.typed)) << testCase.typed;
  }
  EXPECT_FALSE(isValidEmail("ana\u00A0silva@uni.pt")) << "a no-break space inside";
}

TEST(DayKeyStringTest, TheLocalCalendarDayWhateverTheLocale) {
  setDeviceTimeZoneAndLocale("Europe/Lisbon", "en_US");
  // 29 December 2025 10:00 in Lisbon (UTC): the week-based year would already be 2026.
  EXPECT_EQ(dayKeyString(Date::fromUnixSeconds(1767002400)), "2025-12-29");
  // Under this locale a key formatted the device's way could carry an Islamic year; the expected
  // text stays Gregorian with ASCII digits.
  setDeviceTimeZoneAndLocale("Europe/Berlin", "ar_SA@calendar=islamic");
  // 00:30 in Berlin on 10 March 2025 is still 9 March in UTC.
  EXPECT_EQ(dayKeyString(Date::fromUnixSeconds(1741563000)), "2025-03-10");
  // Without this, the Islamic calendar locale would stay set for tests that run later in the same
  // process.
  setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
}

}  // namespace
}  // namespace quorvel
