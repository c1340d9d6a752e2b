// The locker code's backup in the account, against the real backend service.
#include <gtest/gtest.h>

#include <random>

#include "backend/testing/backend_test_environment.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/localauth/testing/scripted_authentication.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"
#include "services/locker/locker_store.h"

namespace quorvel {
namespace {

using server::testing::Backend;

class LockerBackupTest : public BackendTest {
protected:
  std::string serviceURL() const { return "http://127.0.0.1:" + std::to_string(Backend::shared().port()); }

  std::unique_ptr<AuthService> signedIn() {
    auto auth = std::make_unique<AuthService>(configurationFor(serviceURL(), Backend::publishableKey()));
    const std::string address = "locker" + std::to_string(std::random_device{}()) + "@uni.example";
    runTask(auth->sendCode(address));
    runTask(auth->verifyCode(Backend::shared().latestCodeFor(address), address));
    return auth;
  }

  testing::ScriptedAuthentication owner;
};

TEST_F(LockerBackupTest, TheCodeIsBackedUpRestoredAfterSignOutAndRemoved) {
  auto auth = signedIn();
  const std::string user = *auth->userID().get();
  EXPECT_EQ(runTask(auth->fetchLockerCode()), std::nullopt) << "a new account holds no code";

  // Saving, after the owner authenticated: the keychain first, then the account.
  const std::string code = "Taquilla 12 · ñ";
  runTask(authenticateDeviceOwner(owner, "Save your locker code"));
  ASSERT_TRUE(writeKeychainLockerCode(code, user, owner));
  runTask(auth->saveLockerCode(code));
  // The account keeps it encrypted: the stored row holds no trace of the code.
  const server::testing::Rows stored = Backend::shared().sql(
      "select encode(code_encrypted, 'escape') from public.locker_codes where user_id = $1", {user});
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_TRUE(stored[0][0]);
  EXPECT_EQ(stored[0][0]->find("Taquilla"), std::string::npos) << *stored[0][0];

  // Sign-out takes the item off this device; the account still has the code.
  const std::string address = *auth->email().get();
  runTask(auth->signOut());
  EXPECT_EQ(readKeychainLockerCode(user, runTask(authenticateDeviceOwner(owner, "Show your locker code"))),
            std::nullopt);
  runTask(auth->sendCode(address));
  runTask(auth->verifyCode(Backend::shared().latestCodeFor(address), address));

  // Revealing: nothing in the keychain, so the backup comes back and is written again.
  const AuthContext context = runTask(authenticateDeviceOwner(owner, "Show your locker code"));
  ASSERT_EQ(readKeychainLockerCode(user, context), std::nullopt);
  const std::optional<std::string> restored = runTask(auth->fetchLockerCode());
  EXPECT_EQ(restored, code);
  ASSERT_TRUE(restored && writeKeychainLockerCode(*restored, user, owner));
  EXPECT_EQ(readKeychainLockerCode(user, context), code);

  // Removing: the item, then the backup.
  keychain::remove(lockerKeychainQuery(user));
  runTask(auth->deleteLockerCode());
  EXPECT_EQ(readKeychainLockerCode(user, context), std::nullopt);
  EXPECT_EQ(runTask(auth->fetchLockerCode()), std::nullopt);
}

TEST_F(LockerBackupTest, TheBackupsOfTwoAccountsDoNotMeetAndTheServiceRefusalsArrive) {
  auto ana = signedIn();
  auto bea = signedIn();
  runTask(ana->saveLockerCode("1111"));
  runTask(bea->saveLockerCode("2222"));
  EXPECT_EQ(runTask(ana->fetchLockerCode()), "1111");
  EXPECT_EQ(runTask(bea->fetchLockerCode()), "2222");
  runTask(bea->deleteLockerCode());
  EXPECT_EQ(runTask(ana->fetchLockerCode()), "1111");
  // The service keeps codes of 1 to 32 characters; its refusal reaches the caller unchanged.
  EXPECT_ANY_THROW(runTask(ana->saveLockerCode(std::string(33, '7'))));
  EXPECT_EQ(runTask(ana->fetchLockerCode()), "1111");
}

TEST_F(LockerBackupTest, WithNobodySignedInNothingIsSent) {
  LoopbackServer counting([](LoopbackConnection&) {});
  AuthService auth(configurationFor(counting.url(""), Backend::publishableKey()));
  const auto notSignedIn = [](auto work) {
    try {
      runTask(std::move(work));
    } catch (const BackendError& error) {
      return error.which == BackendErrorCase::notSignedIn;
    }
    return false;
  };
  EXPECT_TRUE(notSignedIn(auth.fetchLockerCode()));
  EXPECT_TRUE(notSignedIn(auth.saveLockerCode("1234")));
  EXPECT_TRUE(notSignedIn(auth.deleteLockerCode()));
  EXPECT_EQ(counting.acceptedConnections(), 0);
}

}  // namespace
}  // namespace quorvel
