/*
 * Drives PlugInBundle through open, load and principalClass in that order, against two plug-ins
 * whose paths come from macros and against a plain text file. The cases separate three outcomes:
 * nothing to open, code that loads without a factory, and code that does not load.
 */
#include "platform/bundle/plug_in.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/container/testing/temporary_container.h"

namespace quorvel {
namespace {

TEST(PlugInBundleTest, OpensOnlyARegularFile) {
  TemporaryContainer folder;
  EXPECT_FALSE(PlugInBundle::open(folder.path() / "liborrelink.so").has_value());
  EXPECT_FALSE(PlugInBundle::open(folder.path()).has_value());
  EXPECT_TRUE(PlugInBundle::open(QUORVEL_PRINCIPAL_CLASS_PLUG_IN).has_value());
}

TEST(PlugInBundleTest, ThePrincipalClassMakesAnInstanceEachCallOnceTheCodeIsLoaded) {
  std::optional<PlugInBundle> plugIn = PlugInBundle::open(QUORVEL_PRINCIPAL_CLASS_PLUG_IN);
  ASSERT_TRUE(plugIn);
  EXPECT_EQ(plugIn->principalClass(), nullptr) << "nothing is loaded before load()";
  plugIn->load();
  plugIn->load();
  const PrincipalClass make = plugIn->principalClass();
  ASSERT_NE(make, nullptr);
  const std::unique_ptr<PlugInObject> first = make();
  const std::unique_ptr<PlugInObject> second = make();
  EXPECT_NE(first, nullptr);
  // Both instances are still alive here, so equal pointers could only mean a shared one.
  EXPECT_NE(first, second);
}

TEST(PlugInBundleTest, CodeWithoutTheFactoryHasNoPrincipalClass) {
  std::optional<PlugInBundle> plugIn = PlugInBundle::open(QUORVEL_NO_PRINCIPAL_CLASS_PLUG_IN);
  ASSERT_TRUE(plugIn);
  plugIn->load();
  EXPECT_EQ(plugIn->principalClass(), nullptr);
}

TEST(PlugInBundleTest, AFileThatIsNoLibraryFailsToLoadWithTheLoadersDescription) {
  TemporaryContainer folder;
  const std::filesystem::path file = folder.path() / "liborrelink.so";
  std::ofstream(file) << "not a shared library";
  std::optional<PlugInBundle> plugIn = PlugInBundle::open(file);
  // Opening checks the kind of file and not its content, so the text file gets this far and fails
  // in load.
  ASSERT_TRUE(plugIn);
  try {
    plugIn->load();
    FAIL() << "a text file loaded as code";
  } catch (const PlugInLoadError& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
  // A failed load leaves the bundle as before it: no factory.
  EXPECT_EQ(plugIn->principalClass(), nullptr);
}

}  // namespace
}  // namespace quorvel
