/*
 * Checks resource lookup on a temporary bundle, the choice of the main bundle's folder, and the
 * contents of the bundle the build made. The fixture makes a new folder for each test; its
 * destructor deletes it and unsets QUORVEL_BUNDLE, so an override does not reach the next test.
 */
#include "platform/bundle/bundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quorvel {
namespace {

class BundleTest : public ::testing::Test {
protected:
  BundleTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bundle-test-XXXXXX").string();
    // mkdtemp replaces the six X's in the string itself, which is why the pattern is a writable
    // std::string.
    folder = ::mkdtemp(pattern.data());
    // Makes Resources on the way, and a folder whose name looks like a file for the lookup to
    // refuse.
    std::filesystem::create_directories(folder / "Resources" / "Pictures.json");
    std::ofstream(folder / "Resources" / "embedded.mobileprovision") << "profile";
  }
  ~BundleTest() override {
    ::unsetenv("QUORVEL_BUNDLE");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

TEST_F(BundleTest, FindsResourcesByNameAndExtensionOnly) {
  const Bundle bundle(folder);
  EXPECT_EQ(bundle.url("embedded", "mobileprovision"), folder / "Resources" / "embedded.mobileprovision");
  EXPECT_EQ(bundle.url("embedded", "plist"), std::nullopt);
  EXPECT_EQ(bundle.url("Pictures", "json"), std::nullopt);  // a folder, not a file
  // This path does lead to the existing profile, so only the name check can refuse it.
  EXPECT_EQ(bundle.url("../Resources/embedded", "mobileprovision"), std::nullopt);
  EXPECT_EQ(bundle.builtInPlugInsURL(), folder / "PlugIns");
}

TEST_F(BundleTest, TheMainBundleIsTheEnvironmentsFolderElseTheBuildsOwn) {
  ::setenv("QUORVEL_BUNDLE", folder.c_str(), 1);
  EXPECT_EQ(Bundle::main().bundleURL(), folder);
  ::unsetenv("QUORVEL_BUNDLE");
  EXPECT_EQ(Bundle::main().bundleURL(), std::filesystem::path(QUORVEL_BUNDLE_ROOT));
}

TEST_F(BundleTest, TheBuildsBundleShipsTheSchoolSeedAndAPlugInsFolder) {
  const Bundle built(QUORVEL_BUNDLE_ROOT);
  EXPECT_TRUE(built.url("Schools", "json"));
  EXPECT_TRUE(std::filesystem::is_directory(built.builtInPlugInsURL()));
  EXPECT_FALSE(Bundle::version().empty());
}

}  // namespace
}  // namespace quorvel
