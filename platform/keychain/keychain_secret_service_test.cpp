// The keychain against a real Secret Service: a private D-Bus session bus and a keyring
// daemon with an unlocked login collection, both started here and ended with the test
// program (the kernel ends them should it die). Skipped where the two programs are not
// installed.
#include "platform/keychain/keychain.h"
#include "platform/localauth/testing/scripted_authentication.h"
#include "platform/runtime/testing/run_task.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Runs `arguments` with its standard input and output on the given descriptors (-1: /dev/null).
pid_t spawn(const std::vector<std::string>& arguments, int input, int output) {
  // The parent gets the child's id, or -1 when the fork failed; the teardown leaves such an id
  // alone. Everything below runs in the child.
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // dup2 gives copies without the close-on-exec flag, so descriptors 0 to 2 survive the exec while
  // the pipe ends they came from are closed by it.
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(input >= 0 ? input : null, 0);
  ::dup2(output >= 0 ? output : null, 1);
  ::dup2(null, 2);
  // The pointers refer to the strings in `arguments`, which stay alive in the child until exec
  // replaces its memory; execvp needs the closing null.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

bool installed(const std::string& program) {
  for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// The first line the descriptor gives within the deadline; empty on time-out or end.
std::string readLine(int descriptor, std::chrono::milliseconds patience) {
  // The steady clock keeps a change of the system time from stretching or cutting the wait.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::string line;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{descriptor, POLLIN, 0};
    // Waits in slices of 50 ms so that the deadline is looked at again even when nothing arrives.
    if (::poll(&ready, 1, 50) <= 0) continue;
    char character = 0;
    // Reads one byte at a time, so nothing after the newline is taken from the descriptor. At the
    // end of the stream read gives 0, and a line without its newline counts as no line.
    if (::read(descriptor, &character, 1) != 1) break;
    if (character == '\n') return line;
    line += character;
  }
  return {};
}

// Must run after DBUS_SESSION_BUS_ADDRESS is set: GLib keeps one shared session connection per
// process, made from the address it finds at the first use.
bool secretServiceOnTheBus() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  // Cleared after each call because the next one needs a null error to write into.
  g_clear_error(&error);
  if (!bus) return false;
  // Asks the bus itself, so no second keyring is started by activation meanwhile.
  GVariant* reply =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
  g_clear_error(&error);
  g_object_unref(bus);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// The bus, the keyring and the folders are static and shared by the whole suite, so items left by
// one test are there for the next; the tests therefore use different accounts.
class SecretServiceKeychainTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!installed("dbus-daemon") || !installed("gnome-keyring-daemon")) {
      // Returning here leaves `root` empty and both process ids at -1, so the teardown has nothing
      // to end or delete.
      skipReason = "dbus-daemon and gnome-keyring-daemon are not installed";
      return;
    }
    root = fs::temp_directory_path() / ("quorvel-secret-service-" + std::to_string(std::random_device{}()));
    for (const char* folder : {"run", "data", "config"}) fs::create_directories(root / folder);
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    // Set before the daemons are started, since a child takes over the environment as it is at the
    // fork.
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

    int address[2];
    // Close-on-exec keeps the daemon from inheriting the pipe's reading end; it gets only the copy
    // of the writing end made as its standard output.
    ASSERT_EQ(::pipe2(address, O_CLOEXEC), 0);
    bus = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}, -1, address[1]);
    ::close(address[1]);
    // The parent's writing end is closed by now, so a daemon that exits early ends the stream and
    // the wait stops before the ten seconds are over.
    const std::string busAddress = readLine(address[0], std::chrono::seconds(10));
    ::close(address[0]);
    ASSERT_FALSE(busAddress.empty()) << "the private bus did not start";
    // Must come before the keyring is started, which otherwise would take its name on whatever
    // session bus the environment names.
    setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);

    // With --unlock the daemon reads the login password on its input and creates the
    // login collection, unlocked, as the default one.
    int password[2];
    // Here close-on-exec matters for the end of input: if the daemon held a copy of the writing
    // end, its own input would never end.
    ASSERT_EQ(::pipe2(password, O_CLOEXEC), 0);
    keyring = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, password[0], -1);
    ::close(password[0]);
    // "test password" is 13 bytes, sent without a newline; closing the pipe afterwards marks its
    // end.
    ASSERT_EQ(::write(password[1], "test password", 13), 13);
    ::close(password[1]);
    // A started process does not yet own its bus name, so the bus is asked again every 20 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!secretServiceOnTheBus() && std::chrono::steady_clock::now() < deadline) ::usleep(20'000);
    ASSERT_TRUE(secretServiceOnTheBus()) << "the keyring daemon did not take the Secret Service name";
  }

  static void TearDownTestSuite() {
    // The keyring goes before the bus it is connected to, and each is waited for, so neither still
    // runs when the folder is deleted.
    for (pid_t* child : {&keyring, &bus}) {
      // A guard that matters: kill with -1 would signal every process the user may signal.
      if (*child <= 0) continue;
      ::kill(*child, SIGTERM);
      ::waitpid(*child, nullptr, 0);
      *child = -1;
    }
    if (!root.empty()) fs::remove_all(root);
  }

  void SetUp() override {
    // The reason is kept from the suite's setup and applied here, so each test is reported as
    // skipped.
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
  }

  // What the service itself holds for the item, searched without the keychain's schema.
  static std::vector<std::string> secretsInTheService(const KeychainQuery& query) {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    g_clear_error(&error);
    if (!service) return {};
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(query.service.c_str()));
    g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(query.account.c_str()));
    // With a null schema the attributes alone decide, so plain and owner-only items both match;
    // SECRET_SEARCH_ALL returns every match, which lets a test see duplicates.
    GList* items = secret_service_search_sync(
        service, nullptr, attributes, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
        nullptr, &error);
    g_clear_error(&error);
    std::vector<std::string> secrets;
    for (GList* item = items; item; item = item->next) {
      SecretValue* value = secret_item_get_secret(SECRET_ITEM(item->data));
      // A locked item comes without a value and is left out of the result.
      if (!value) continue;
      gsize length = 0;
      const gchar* bytes = secret_value_get(value, &length);
      secrets.emplace_back(bytes, length);
      secret_value_unref(value);
    }
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    g_object_unref(service);
    return secrets;
  }

  // Counts files of both kinds, since the owner-only folder lies inside this one. The check for
  // existence comes first because the iterator throws on a missing folder.
  static std::size_t itemFiles() {
    std::size_t files = 0;
    if (fs::exists(keychain::folder()))
      for (const auto& entry : fs::recursive_directory_iterator(keychain::folder())) files += entry.is_regular_file();
    return files;
  }

  static inline std::string skipReason;
  static inline fs::path root;
  static inline pid_t bus = -1;
  static inline pid_t keyring = -1;
};

TEST_F(SecretServiceKeychainTest, ItemsLiveInTheServiceApartAndReplacedWhole) {
  const KeychainQuery session{"app.quorvel.session", "session"};
  const KeychainQuery locker{"app.quorvel.locker", "5f0c6f1e-2b1a-4c3d-9e8f-0a1b2c3d4e5f"};
  // The length, 6 + 1 + 5 = 12, is given because a plain literal would end at the zero byte.
  const std::string binary("second\0bytes", 12);
  EXPECT_EQ(keychain::copy(session), std::nullopt);
  ASSERT_TRUE(keychain::save(session, "first secret, rather long"));
  ASSERT_TRUE(keychain::save(session, binary));
  ASSERT_TRUE(keychain::save(locker, "4321"));

  EXPECT_EQ(keychain::copy(session), binary);
  EXPECT_EQ(keychain::copy(locker), "4321");
  EXPECT_EQ(secretsInTheService(session), std::vector<std::string>{binary}) << "one item, replaced";
  EXPECT_EQ(secretsInTheService(locker), std::vector<std::string>{"4321"});
  EXPECT_EQ(itemFiles(), 0u) << "nothing is written to files while the service is there";

  EXPECT_TRUE(keychain::remove(session));
  EXPECT_EQ(keychain::copy(session), std::nullopt);
  EXPECT_TRUE(secretsInTheService(session).empty());
  EXPECT_FALSE(keychain::remove(session));
  EXPECT_EQ(keychain::copy(locker), "4321") << "another item is untouched";
  EXPECT_TRUE(keychain::remove(locker));
}

TEST_F(SecretServiceKeychainTest, AnItemKeptInAFileIsReadAndMovesIntoTheServiceAtItsNextSave) {
  // As the file keychain writes it while no service is reachable.
  const KeychainQuery session{"app.quorvel.session", "moved"};
  // Both names hold only letters and inner dots, so escaping leaves them as they are and the path
  // can be built from them directly.
  const fs::path file = keychain::folder() / session.service / session.account;
  fs::create_directories(file.parent_path());
  // Written by hand, since a save would go to the service that is running here.
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::write(descriptor, "from the file", 13), 13);
  ::close(descriptor);

  // The service has no such item, so the secret can only come from the file.
  EXPECT_EQ(keychain::copy(session), "from the file");
  ASSERT_TRUE(keychain::save(session, "refreshed"));
  EXPECT_FALSE(fs::exists(file)) << "the outdated file copy is gone";
  EXPECT_EQ(secretsInTheService(session), std::vector<std::string>{"refreshed"});
  EXPECT_EQ(keychain::copy(session), "refreshed");

  // Removing finds the item wherever it is.
  ASSERT_TRUE(keychain::save(session, "again"));
  EXPECT_TRUE(keychain::remove(session));
  EXPECT_EQ(keychain::copy(session), std::nullopt);
}

TEST_F(SecretServiceKeychainTest, AnOwnerOnlyItemIsOneItemOfItsOwnKindInTheService) {
  testing::ScriptedAuthentication owner;
  const AuthOutcome outcome =
      runTask(owner.evaluatePolicy({.reason = "Show your locker code", .cancelTitle = "Cancel"}));
  ASSERT_TRUE(outcome.context);
  ASSERT_TRUE(keychain::prepareOwnerOnlyItems(*outcome.context));
  const KeychainQuery locker{"app.quorvel.locker", "owner-only"};
  // A plain item under the same names comes first, so that the owner-only save has something to
  // replace.
  ASSERT_TRUE(keychain::save(locker, "plain first"));
  ASSERT_TRUE(keychain::save(locker, "4321", *keychain::ownerOnlyAccess(owner)));
  const std::vector<std::string> stored = secretsInTheService(locker);
  // The search covers both schemas, so a plain item left behind would make this two.
  ASSERT_EQ(stored.size(), 1u) << "the plain item went";
  EXPECT_EQ(stored[0].find("4321"), std::string::npos) << "kept sealed in the service too";
  EXPECT_EQ(keychain::copy(locker), std::nullopt);
  EXPECT_EQ(keychain::copy(locker, &*outcome.context), "4321");
  // Neither preparing the key nor saving the item put a file into the keychain's folder.
  EXPECT_EQ(itemFiles(), 0u);
  EXPECT_TRUE(keychain::remove(locker));
  EXPECT_TRUE(secretsInTheService(locker).empty());
}

// Last: the login collection cannot be unlocked again without a prompt.
TEST_F(SecretServiceKeychainTest, ALockedCollectionIsNeverPromptedForAndFilesServeInstead) {
  const KeychainQuery kept{"app.quorvel.session", "kept"};
  // Saved while the collection is still unlocked, to have an item that the lock then hides.
  ASSERT_TRUE(keychain::save(kept, "in the service"));

  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr);
  SecretCollection* login =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(login, nullptr);
  // The list only borrows `login`, so freeing it and dropping the reference are separate steps.
  GList* objects = g_list_append(nullptr, login);
  // The call returns how many objects were locked, and a single one was passed.
  ASSERT_EQ(secret_service_lock_sync(service, objects, nullptr, nullptr, &error), 1);
  g_list_free(objects);
  g_object_unref(login);
  g_object_unref(service);
  g_clear_error(&error);

  const KeychainQuery session{"app.quorvel.session", "locked"};
  ASSERT_TRUE(keychain::save(session, "in a file"));
  EXPECT_EQ(itemFiles(), 1u);
  struct stat status{};
  ASSERT_EQ(::stat((keychain::folder() / session.service / session.account).c_str(), &status), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(keychain::copy(session), "in a file");
  EXPECT_EQ(keychain::copy(kept), std::nullopt) << "the locked item is not read, and no prompt waits";
  EXPECT_TRUE(keychain::remove(session));
  EXPECT_EQ(itemFiles(), 0u);
}

}  // namespace
}  // namespace quorvel
