#include "backend/testing/backend_test_environment.h"

#include <cstdlib>
#include <random>

namespace quorvel {

void BackendTest::SetUp() {
  const std::string unique = std::to_string(std::random_device{}());
  configHome = std::filesystem::temp_directory_path() / ("quorvel-backend-test-" + unique);
  setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
  // The file keychain, so a desktop's own keyring never sees the tests' sessions.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
  sessionItem = {"app.quorvel.session", "test-" + unique};
}

void BackendTest::TearDown() {
  std::filesystem::remove_all(configHome);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

BackendConfiguration BackendTest::configurationFor(const std::string& projectURL,
                                                   const std::string& publishableKey) const {
  return {projectURL, publishableKey, sessionItem};
}

}  // namespace quorvel
