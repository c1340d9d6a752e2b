/*
 * Checks both outcomes of the parser: settings from a full and from an empty command line, and a
 * message for each of several unusable ones.
 */
#include "app/shell/quorvel_settings.h"

#include <gtest/gtest.h>

#include "platform/time/iso8601.h"

namespace quorvel {
namespace {

TEST(QuorvelSettingsTest, TakesEverySettingAndDefaultsTheRest) {
  // Version 17 is the lowest the parser takes, so this line also covers that bound.
  const auto parsed = parseQuorvelSettings({"--home", "/tmp/device-a", "--backend-url", "http://127.0.0.1:5000",
                                            "--publishable-key", "key", "--port", "8123", "--system-version", "17",
                                            "--now", "2025-03-10T11:00:00Z", "--test-owner-password", "owner-pass"});
  // The streamed message is evaluated only when the assertion fails, which is when the variant
  // holds the string.
  ASSERT_TRUE(std::holds_alternative<QuorvelSettings>(parsed)) << std::get<std::string>(parsed);
  const QuorvelSettings& settings = std::get<QuorvelSettings>(parsed);
  EXPECT_EQ(settings.home, std::filesystem::path("/tmp/device-a"));
  EXPECT_EQ(settings.backendURL, "http://127.0.0.1:5000");
  EXPECT_EQ(settings.publishableKey, "key");
  EXPECT_EQ(settings.port, 8123);
  EXPECT_EQ(settings.systemVersion, 17);
  EXPECT_EQ(settings.pinnedNow, iso8601::parsePlain("2025-03-10T11:00:00Z"));
  EXPECT_EQ(settings.testOwnerPassword, "owner-pass");

  // An empty list skips the parser's loop, so each field keeps its initial value.
  const QuorvelSettings defaults = std::get<QuorvelSettings>(parseQuorvelSettings({}));
  EXPECT_EQ(defaults.home, std::nullopt);
  EXPECT_EQ(defaults.port, 0);
  EXPECT_EQ(defaults.systemVersion, defaultSystemVersion);
  EXPECT_EQ(defaults.pinnedNow, std::nullopt);
  EXPECT_EQ(defaults.testOwnerPassword, std::nullopt);
}

TEST(QuorvelSettingsTest, RefusesWhatItCannotUse) {
  // The cases cover an unknown name, a missing value, a port over 65535, trailing text, a version
  // under 17, an unreadable instant and empty texts.
  const std::vector<std::vector<std::string>> refused{
      {"--colour", "red"},        {"--home"},          {"--port", "70000"},   {"--port", "80a"},
      {"--system-version", "16"}, {"--now", "monday"}, {"--backend-url", ""}, {"--test-owner-password", ""},
  };
  // The option's name is printed on failure to show which case was accepted.
  for (const auto& arguments : refused)
    EXPECT_TRUE(std::holds_alternative<std::string>(parseQuorvelSettings(arguments))) << arguments[0];
}

}  // namespace
}  // namespace quorvel
