/*
 * Runs the container functions on real folders under the system's temporary directory, choosing
 * the location through environment variables. The fixture clears its root before each case and
 * removes it and both variables afterwards, so one case's state does not reach the next. It only
 * names the root: a case that writes straight into it creates it first.
 */
#include "platform/container/container.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvel::container {
namespace {

class ContainerTest : public testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("quorvel-container-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
  }
  void TearDown() override {
    unsetenv("QUORVEL_HOME");
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(ContainerTest, QuorvelHomeWinsOverTheXdgDataFolder) {
  setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
  setenv("QUORVEL_HOME", (root / "home").c_str(), 1);
  EXPECT_EQ(appGroupContainer(), root / "home");
  EXPECT_TRUE(std::filesystem::is_directory(root / "home"));

  // XDG_DATA_HOME is still set from above, so it is next in line.
  unsetenv("QUORVEL_HOME");
  EXPECT_EQ(appGroupContainer(), root / "xdg" / "quorvel");
  EXPECT_TRUE(std::filesystem::is_directory(root / "xdg" / "quorvel"));
}

TEST_F(ContainerTest, TheContainerIsClosedToOtherUsersAlsoWhenAnOlderRunLeftItOpen) {
  setenv("QUORVEL_HOME", (root / "home").c_str(), 1);
  // Reads the mode from disk at each call; the mask leaves only the permission bits to compare.
  const auto mode = [&] { return std::filesystem::status(root / "home").permissions() & std::filesystem::perms::all; };
  appGroupContainer();
  EXPECT_EQ(mode(), std::filesystem::perms::owner_all);

  // Mode 0755, set by hand on the folder the first call made.
  std::filesystem::permissions(root / "home", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
  appGroupContainer();
  EXPECT_EQ(mode(), std::filesystem::perms::owner_all);
}

TEST_F(ContainerTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryFiles) {
  std::filesystem::create_directories(root);
  const auto file = root / "card-front.jpg";
  ASSERT_TRUE(writeFileAtomically(file, std::string(100'000, 'a')));
  // Far shorter than the first contents, so any of the 100,000 bytes left behind would show.
  ASSERT_TRUE(writeFileAtomically(file, "short"));
  EXPECT_EQ(readFile(file), "short");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root)) ++entries;
  // Two writes, one entry: both temporary files were renamed onto the same name.
  EXPECT_EQ(entries, 1);
}

TEST_F(ContainerTest, WritingIntoAMissingFolderFailsAndReadingAMissingFileGivesNothing) {
  EXPECT_FALSE(writeFileAtomically(root / "absent" / "file", "data"));
  EXPECT_EQ(readFile(root / "absent" / "file"), std::nullopt);
}

TEST_F(ContainerTest, KeepsBinaryContentsExactly) {
  std::filesystem::create_directories(root);
  // The length is given because a plain literal would end at its first byte, a NUL.
  const std::string bytes("\0\xff\x01jpeg\0", 8);
  ASSERT_TRUE(writeFileAtomically(root / "photo", bytes));
  EXPECT_EQ(readFile(root / "photo"), bytes);
}

}  // namespace
}  // namespace quorvel::container
