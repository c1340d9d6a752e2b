/*
 * Writes made-up provisioning profiles into a temporary bundle folder and checks which of them
 * count as the sandbox. The fixture points QUORVEL_BUNDLE at that folder, and each case overwrites
 * the same file and asks again, so the table works only because the function keeps no earlier
 * answer.
 */
#include "services/notifications/push_token_registration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quorvel {
namespace {

// The bytes around the list are not valid UTF-8, so a reader has to cut the XML out by its
// markers. None of them is zero, which would end the string built from the literal early.
std::string profileWith(const std::string& entitlements) {
  return std::string(
             "\x30\x82\x0b\xe1"
             "binary signature\xe9\xff ") +
         R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>AppIDName</key><string>Quorvel</string>)" +
         entitlements + "</dict></plist>\n\xa0 more signature bytes";
}

class SandboxEnvironmentTest : public ::testing::Test {
protected:
  SandboxEnvironmentTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bundle-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable
    // string.
    folder = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(folder / "Resources");
    ::setenv("QUORVEL_BUNDLE", folder.c_str(), 1);
  }
  ~SandboxEnvironmentTest() override {
    ::unsetenv("QUORVEL_BUNDLE");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void writeProfile(const std::string& bytes) const {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next read.
    std::ofstream(folder / "Resources" / "embedded.mobileprovision", std::ios::binary) << bytes;
  }
  std::filesystem::path folder;
};

TEST_F(SandboxEnvironmentTest, OnlyADevelopmentEntitlementMeansTheSandbox) {
  EXPECT_FALSE(isSandboxPushEnvironment());  // no profile in the bundle
  struct Case {
    std::string profile;
    bool sandbox;
  };
  const Case cases[] = {
      {profileWith("<key>Entitlements</key><dict><key>aps-environment</key><string>development</string></dict>"), true},
      {profileWith("<key>Entitlements</key><dict><key>aps-environment</key><string>production</string></dict>"), false},
      {profileWith("<key>Entitlements</key><dict><key>aps-environment</key><string>Development</string></dict>"),
       false},
      {profileWith("<key>Entitlements</key><dict><key>aps-environment</key><true/></dict>"), false},
      {profileWith("<key>Entitlements</key><string>development</string>"), false},
      {profileWith(""), false},
      {"</plist> then <?xml version=\"1.0\"?><plist><dict/>", false},
      {"no property list at all", false},
  };
  for (const Case& testCase : cases) {
    writeProfile(testCase.profile);
    EXPECT_EQ(isSandboxPushEnvironment(), testCase.sandbox) << testCase.profile;
  }
}

}  // namespace
}  // namespace quorvel
