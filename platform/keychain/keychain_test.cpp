/*
 * Exercises the keychain on its file store, with a bus address where nothing listens. Each test
 * gets a fresh configuration folder through the environment, which the keychain reads on every
 * call, and loses it afterwards. The tests go through the public functions and then look at the
 * files directly for names, modes and contents. Those on owner-only items use a scripted
 * authentication, whose context must prepare the key before such an item can be saved.
 */
#include "platform/keychain/keychain.h"
#include "platform/localauth/testing/scripted_authentication.h"
#include "platform/runtime/testing/run_task.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace quorvel {
namespace {

class KeychainTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A random name gives every test a folder of its own, so no item carries over from another
    // test or run.
    configHome =
        std::filesystem::temp_directory_path() / ("quorvel-keychain-" + std::to_string(std::random_device{}()));
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    // No session bus answers there, so the files serve, as on a machine without a desktop.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(configHome);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  static unsigned modeOf(const std::filesystem::path& path) {
    struct stat status{};
    // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failed
    // stat the mode reads as 0.
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
  }

  std::filesystem::path configHome;
};

TEST_F(KeychainTest, ASavedSecretIsCopiedBackAndReplacedWhole) {
  const KeychainQuery query{"app.quorvel.session", "default"};
  EXPECT_EQ(keychain::copy(query), std::nullopt);
  ASSERT_TRUE(keychain::save(query, "first secret, rather long"));
  // The second secret has 12 bytes against the first one's 25, so a write over the old file that
  // left its tail would show, and so would a stop at the zero byte.
  ASSERT_TRUE(keychain::save(query, std::string("second\0bytes", 12)));
  EXPECT_EQ(keychain::copy(query), std::string("second\0bytes", 12));
  EXPECT_TRUE(keychain::remove(query));
  EXPECT_EQ(keychain::copy(query), std::nullopt);
  EXPECT_FALSE(keychain::remove(query));
}

TEST_F(KeychainTest, ItemsOfOtherServicesAndAccountsDoNotMeet) {
  // The last three pairs need escaping: the slash gives "locker%2Fa1b2", ".." gives "%2E.", and
  // the empty names give "%".
  const std::vector<KeychainQuery> queries = {{"app.quorvel.locker", "a1b2"},
                                              {"app.quorvel.locker", "c3d4"},
                                              {"app.quorvel.session", "a1b2"},
                                              {"app.quorvel", "locker/a1b2"},
                                              {"..", ".."},
                                              {"", ""}};
  // All items are saved before the first is read, so two queries sharing a path would show as a
  // wrong secret.
  for (std::size_t index = 0; index < queries.size(); ++index)
    ASSERT_TRUE(keychain::save(queries[index], "secret " + std::to_string(index)));
  for (std::size_t index = 0; index < queries.size(); ++index)
    EXPECT_EQ(keychain::copy(queries[index]), "secret " + std::to_string(index)) << queries[index].account;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(configHome)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // Each file must sit exactly two levels below the folder, one for the service and one for the
    // account; an unescaped slash or ".." would change that depth.
    EXPECT_EQ(entry.path().parent_path().parent_path(), keychain::folder()) << entry.path();
  }
  EXPECT_EQ(files, queries.size());
}

TEST_F(KeychainTest, ItemsAndTheirFoldersArePrivate) {
  const KeychainQuery query{"app.quorvel.session", "default"};
  ASSERT_TRUE(keychain::save(query, "token"));
  // Each level is checked, because the modes are set folder by folder on the way up from the item.
  EXPECT_EQ(modeOf(keychain::folder()), 0700u);
  EXPECT_EQ(modeOf(keychain::folder() / "app.quorvel.session"), 0700u);
  EXPECT_EQ(modeOf(keychain::folder() / "app.quorvel.session" / "default"), 0600u);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(keychain::folder()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(KeychainTest, AnOwnerOnlyItemIsReadOnlyWithAnAuthenticationContext) {
  testing::ScriptedAuthentication owner;
  // The rule can be had before any authentication; it says only that the owner is able to
  // authenticate.
  const std::optional<OwnerOnlyAccess> rule = keychain::ownerOnlyAccess(owner);
  ASSERT_TRUE(rule);
  const AuthOutcome outcome =
      runTask(owner.evaluatePolicy({.reason = "Show your locker code", .cancelTitle = "Cancel"}));
  ASSERT_TRUE(outcome.context);
  // Has to precede the save below, which needs the key this call makes ready.
  ASSERT_TRUE(keychain::prepareOwnerOnlyItems(*outcome.context));
  const KeychainQuery item{"app.quorvel.locker", "a1b2"};
  ASSERT_TRUE(keychain::save(item, "4321", *rule));
  EXPECT_EQ(keychain::copy(item), std::nullopt) << "a plain read never reaches it";
  EXPECT_EQ(keychain::copy(item, &*outcome.context), "4321");
  EXPECT_EQ(modeOf(keychain::folder() / ".owner-only" / "app.quorvel.locker" / "a1b2"), 0600u);
  EXPECT_EQ(modeOf(keychain::folder() / ".owner-only"), 0700u);

  // One item per service and account, whichever rule it was saved with last.
  ASSERT_TRUE(keychain::save(item, "plain"));
  // A plain read succeeds again because the last save, without the rule, took the owner-only
  // item's place.
  EXPECT_EQ(keychain::copy(item), "plain");
  ASSERT_TRUE(keychain::save(item, "5678", *rule));
  EXPECT_EQ(keychain::copy(item), std::nullopt);
  EXPECT_EQ(keychain::copy(item, &*outcome.context), "5678");
  // Removing needs no context, even for an owner-only item.
  EXPECT_TRUE(keychain::remove(item));
  EXPECT_EQ(keychain::copy(item, &*outcome.context), std::nullopt);
  EXPECT_FALSE(keychain::remove(item));
}

TEST_F(KeychainTest, AnOwnerOnlyItemIsStoredSealedAndOnlyItsOwnersAuthenticationOpensIt) {
  testing::ScriptedAuthentication owner;
  const AuthContext context = *runTask(owner.evaluatePolicy({.reason = "Show your locker code"})).context;
  const KeychainQuery item{"app.quorvel.locker", "c3d4"};
  // The rule exists here but the key does not, so the save is refused and nothing is stored
  // unsealed.
  EXPECT_FALSE(keychain::save(item, "4711", *keychain::ownerOnlyAccess(owner)))
      << "no key to seal it with before an authentication";
  ASSERT_TRUE(keychain::prepareOwnerOnlyItems(context));
  ASSERT_TRUE(keychain::save(item, "4711", *keychain::ownerOnlyAccess(owner)));

  // Any process of the user can read the file: it holds no trace of the code.
  const std::filesystem::path file = keychain::folder() / ".owner-only" / "app.quorvel.locker" / "c3d4";
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  EXPECT_EQ(bytes.str().find("4711"), std::string::npos);
  // Looks through every file, not only the item's own, so a plain copy or a leftover temporary
  // file would be found too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(keychain::folder())) {
    if (!entry.is_regular_file()) continue;
    std::ostringstream contents;
    contents << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    EXPECT_EQ(contents.str().find("4711"), std::string::npos) << entry.path();
  }

  // Another secret (a changed password) opens nothing, and makes a new key for what comes next.
  testing::ScriptedAuthentication changed;
  changed.ownerSecret = "a new password";
  const AuthContext other = *runTask(changed.evaluatePolicy({.reason = "Show your locker code"})).context;
  // A context from another secret gives none, and the failed read leaves the item intact for the
  // first context.
  EXPECT_EQ(keychain::copy(item, &other), std::nullopt);
  EXPECT_EQ(keychain::copy(item, &context), "4711");
  // This replaces the key, so the item sealed to the former one can no longer be read, while items
  // saved from now on open with the new context.
  ASSERT_TRUE(keychain::prepareOwnerOnlyItems(other));
  EXPECT_EQ(keychain::copy(item, &other), std::nullopt) << "sealed to the key that went";
  ASSERT_TRUE(keychain::save(item, "0815", *keychain::ownerOnlyAccess(changed)));
  EXPECT_EQ(keychain::copy(item, &other), "0815");
}

TEST_F(KeychainTest, AnOwnerOnlyItemAnOlderVersionStoredInPlainTextIsReadAndSealed) {
  testing::ScriptedAuthentication owner;
  const AuthContext context = *runTask(owner.evaluatePolicy({.reason = "Show your locker code"})).context;
  ASSERT_TRUE(keychain::prepareOwnerOnlyItems(context));
  const std::filesystem::path folder = keychain::folder() / ".owner-only" / "app.quorvel.locker";
  std::filesystem::create_directories(folder);
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the keychain reads it.
  std::ofstream(folder / "e5f6") << "2468";
  const KeychainQuery item{"app.quorvel.locker", "e5f6"};
  // A read without a context does not reach the item, although its text is not sealed yet.
  EXPECT_EQ(keychain::copy(item), std::nullopt);
  EXPECT_EQ(keychain::copy(item, &context), "2468");
  std::ostringstream bytes;
  bytes << std::ifstream(folder / "e5f6", std::ios::binary).rdbuf();
  EXPECT_EQ(bytes.str().find("2468"), std::string::npos) << "sealed once read";
  // This second read goes through the sealed form and must give the same secret as the first.
  EXPECT_EQ(keychain::copy(item, &context), "2468");
}

TEST_F(KeychainTest, WithoutAPasscodeThereIsNoOwnerOnlyRule) {
  testing::ScriptedAuthentication owner;
  owner.passcodeSet = false;
  // The rule depends on the passcode alone here; no authentication is attempted.
  EXPECT_FALSE(keychain::ownerOnlyAccess(owner));
}

TEST_F(KeychainTest, WithoutAConfigHomeTheFolderIsUnderHome) {
  // Only the path is computed and no item is saved, so the test leaves the real home folder as it
  // is.
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(keychain::folder(), std::filesystem::path(home) / ".config" / "quorvel" / "keychain");
}

}  // namespace
}  // namespace quorvel
