/*
 * Checks that the device zone and locale can be pinned directly or taken from environment
 * variables, with POSIX names turned into ICU form. Tests change variables through the fixture's
 * `set`, apply them, then read both ids back. Environment and settings are process-wide, so the
 * fixture resets both after each test.
 */
#include "platform/time/device_settings.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentTest : public testing::Test {
protected:
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    // Restoring the variables does not change settings already applied, so these are pinned
    // separately.
    setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
  }

  void set(const std::string& name, const char* value) {
    // Keeps the value from before the test's first change; a second `set` of the same name must
    // not overwrite it.
    if (!saved.contains(name)) {
      const char* old = std::getenv(name.c_str());
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

  std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(EnvironmentTest, SetPinsZoneAndLocale) {
  std::uint64_t before = deviceSettingsGeneration();
  setDeviceTimeZoneAndLocale("America/Sao_Paulo", "pt_BR");
  EXPECT_EQ(deviceTimeZoneId(), "America/Sao_Paulo");
  EXPECT_EQ(deviceLocaleId(), "pt_BR");
  EXPECT_GT(deviceSettingsGeneration(), before);
}

TEST_F(EnvironmentTest, ReadsTheZoneAndLocaleVariables) {
  set("TZ", ":America/New_York");
  set("LC_ALL", nullptr);
  set("LC_TIME", "de_DE.UTF-8");
  set("LANG", "fr_FR.UTF-8");
  applyDeviceTimeZoneAndLocaleFromEnvironment();
  EXPECT_EQ(deviceTimeZoneId(), "America/New_York");
  EXPECT_EQ(deviceLocaleId(), "de_DE");

  set("TZ", "Asia/Tokyo");
  set("LC_ALL", "ca_ES.UTF-8@valencia");
  applyDeviceTimeZoneAndLocaleFromEnvironment();
  EXPECT_EQ(deviceTimeZoneId(), "Asia/Tokyo");
  // The modifier after "@" becomes an upper-case variant, and LC_ALL beats the LC_TIME still set
  // above.
  EXPECT_EQ(deviceLocaleId(), "ca_ES_VALENCIA");
}

TEST_F(EnvironmentTest, TheCLocaleIsPosixEnglish) {
  set("LC_ALL", "C");
  applyDeviceTimeZoneAndLocaleFromEnvironment();
  EXPECT_EQ(deviceLocaleId(), "en_US_POSIX");
  set("LC_ALL", nullptr);
  set("LC_TIME", nullptr);
  set("LANG", nullptr);
  applyDeviceTimeZoneAndLocaleFromEnvironment();
  EXPECT_EQ(deviceLocaleId(), "en_US_POSIX");
}

}  // namespace
}  // namespace quorvel
