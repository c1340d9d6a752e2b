/*
 * Runs authentication and the keychain functions against files in a throwaway directory, with a
 * scripted owner answering instead of a prompt. The tests steer that owner through its replies and
 * passcode flag and read back the requests it recorded. A write succeeds only once an
 * authentication has prepared the sealing key, so tests that store a code authenticate first.
 */
#include "services/locker/locker_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/localauth/testing/scripted_authentication.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

using testing::ScriptedAuthentication;
using testing::ScriptedReply;

// Upper-case identifiers, whereas the keychain query compared below holds the lower-case form, so
// the tests cover that folding too.
const std::string ana = "6F1D2C3B-0A4E-4B5C-8D7E-9F0A1B2C3D4E";
const std::string bea = "0B8E7F6A-5D4C-4B3A-9E2F-1D0C9B8A7F6E";

class LockerStoreTest : public ::testing::Test {
protected:
  // The bus address leads nowhere, so no session service can answer. The random suffix keeps test
  // runs out of each other's directories.
  void SetUp() override {
    configHome = std::filesystem::temp_directory_path() / ("quorvel-locker-" + std::to_string(std::random_device{}()));
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
  }
  void TearDown() override {
    // Also fine when a test stored nothing: removing a path that does not exist counts as zero
    // removals, not as an error.
    std::filesystem::remove_all(configHome);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  AuthContext authenticated() { return runTask(authenticateDeviceOwner(owner, "Show your locker code")); }

  // The case of the LockerError thrown, or none when the authentication succeeded. Any other
  // exception passes through and fails the test.
  std::optional<LockerErrorCase> refusal(const std::string& reason) {
    try {
      runTask(authenticateDeviceOwner(owner, reason));
    } catch (const LockerError& error) {
      return error.which;
    }
    return std::nullopt;
  }

  std::filesystem::path configHome;
  ScriptedAuthentication owner;
};

TEST_F(LockerStoreTest, TheOwnersAnswerDecidesTheAuthentication) {
  struct Case {
    ScriptedReply reply;
    std::optional<LockerErrorCase> error;
  };
  const Case cases[] = {
      {ScriptedReply::success, std::nullopt},
      {ScriptedReply::cancel, LockerErrorCase::cancelled},
      {ScriptedReply::failure, LockerErrorCase::cancelled},
      {ScriptedReply::refusedWithoutError, LockerErrorCase::cancelled},
      {ScriptedReply::noPasscode, LockerErrorCase::noPasscode},
  };
  for (const Case& test : cases) {
    owner.replies = {test.reply};
    owner.requests.clear();
    EXPECT_EQ(refusal("Save your locker code"), test.error) << static_cast<int>(test.reply);
    // One request even for the noPasscode reply: there the policy check passes and the missing
    // passcode comes back as the outcome's error, after the prompt.
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0].reason, "Save your locker code");
    EXPECT_EQ(owner.requests[0].cancelTitle, "Cancel");
  }
}

TEST_F(LockerStoreTest, WithoutAPasscodeNothingIsAskedAndNothingStored) {
  // Prepares the key, so the missing passcode is what makes the later write fail.
  authenticated();
  // Drops the request just recorded; the emptiness check below must see only what the refused
  // attempt adds.
  owner.requests.clear();
  ASSERT_TRUE(writeKeychainLockerCode("1234", ana, owner));
  owner.passcodeSet = false;
  EXPECT_EQ(refusal("Show your locker code"), LockerErrorCase::noPasscode);
  EXPECT_TRUE(owner.requests.empty()) << "no prompt is shown";
  EXPECT_FALSE(writeKeychainLockerCode("5678", ana, owner));
  // The read has to authenticate again, which needs the passcode back.
  owner.passcodeSet = true;
  EXPECT_EQ(readKeychainLockerCode(ana, authenticated()), std::nullopt) << "the old item went before the write failed";
}

TEST_F(LockerStoreTest, TheCodeIsReplacedWholeKeptPerUserAndReadOnlyAfterAuthentication) {
  const AuthContext context = authenticated();
  ASSERT_TRUE(writeKeychainLockerCode("1234", ana, owner));
  // A second write for the same user, with characters of two to four UTF-8 bytes, must leave
  // nothing of the first.
  ASSERT_TRUE(writeKeychainLockerCode("Caixa 7 — ñ 🔒", ana, owner));
  ASSERT_TRUE(writeKeychainLockerCode("9999", bea, owner));
  EXPECT_EQ(readKeychainLockerCode(ana, context), "Caixa 7 — ñ 🔒");
  EXPECT_EQ(readKeychainLockerCode(bea, context), "9999");
  EXPECT_EQ(lockerKeychainQuery(ana), (KeychainQuery{"app.quorvel.locker", "6f1d2c3b-0a4e-4b5c-8d7e-9f0a1b2c3d4e"}));
  EXPECT_EQ(keychain::copy(lockerKeychainQuery(ana)), std::nullopt) << "a read without authentication";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(configHome)) files += entry.is_regular_file();
  // Three writes leave two items because the second replaced the first; the key makes three files.
  EXPECT_EQ(files, 3u) << "one item per user, and the key that seals them";

  EXPECT_TRUE(keychain::remove(lockerKeychainQuery(ana)));
  EXPECT_EQ(readKeychainLockerCode(ana, context), std::nullopt);
  EXPECT_EQ(readKeychainLockerCode(bea, context), "9999");
}

TEST_F(LockerStoreTest, BytesThatAreNoUtf8ReadAsNoCode) {
  const AuthContext context = authenticated();
  // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The write takes the bytes
  // unchecked and the read rejects them.
  ASSERT_TRUE(writeKeychainLockerCode(std::string("12\xC3\x28", 4), ana, owner));
  EXPECT_EQ(readKeychainLockerCode(ana, context), std::nullopt);
}

// A successful authentication prepares the sealing key, so the same write fails before it and
// succeeds after it.
TEST_F(LockerStoreTest, BeforeAnyAuthenticationOnTheDeviceNoCodeIsStored) {
  EXPECT_FALSE(writeKeychainLockerCode("1234", ana, owner)) << "nothing to seal it with yet";
  const AuthContext context = authenticated();
  ASSERT_TRUE(writeKeychainLockerCode("1234", ana, owner));
  EXPECT_EQ(readKeychainLockerCode(ana, context), "1234");
}

}  // namespace
}  // namespace quorvel
