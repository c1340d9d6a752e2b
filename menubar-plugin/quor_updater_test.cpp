/*
 * Checks which copies of the app may start the updater and what a check does when it is off. Each
 * test passes its own gate, so the results do not depend on where the test binary lies or who runs
 * it.
 */
#include "menubar-plugin/quor_updater.h"

#include "menubar-plugin/plug_in_test_fixture.h"
#include "platform/defaults/defaults.h"

namespace quorvel {
namespace {

class UpdaterGateTest : public PlugInTest {
protected:
  // The feed address is in place before each test body runs and is removed afterwards, so it does
  // not reach other tests.
  UpdaterGateTest() { setenv("QUORVEL_UPDATE_FEED", "http://127.0.0.1:9/feed.json", 1); }
  ~UpdaterGateTest() override { unsetenv("QUORVEL_UPDATE_FEED"); }
};

TEST_F(UpdaterGateTest, OnlyAnInstalledCopyStartsTheUpdater) {
  struct Case {
    const char* bundlePath;
    bool starts;
  };
  // A path must begin with the prefix, or with the home folder followed by it: "/home/ana" and
  // "/Applications/" allow "/home/ana/Applications/Quorvel.app". "/ApplicationsX" fails on the
  // slash, "/applications" on letter case, and "/opt/Applications" because the prefix is not at
  // the start.
  const std::vector<Case> cases{
      {"/Applications/Quorvel.app", true},        {"/home/ana/Applications/Quorvel.app", true},
      {"/home/ana/Downloads/Quorvel.app", false}, {"/ApplicationsX/Quorvel.app", false},
      {"/applications/Quorvel.app", false},       {"/opt/Applications/Quorvel.app", false},
  };
  for (const Case& test : cases) {
    // A started updater stays started, so each case needs a new one.
    auto updater = std::make_shared<QuorUpdater>();
    updater->start({.bundlePath = test.bundlePath, .home = "/home/ana", .prefixes = {"/Applications/"}});
    EXPECT_EQ(updater->isRunning(), test.starts) << test.bundlePath;
    EXPECT_EQ(updater->canCheck(), test.starts) << test.bundlePath;
  }
}

TEST_F(UpdaterGateTest, TheDemonstrationKeyKeepsItOffAndASecondStartChangesNothing) {
  const QuorUpdater::Gate installed{
      .bundlePath = "/Applications/Quorvel.app", .home = "/home/ana", .prefixes = {"/Applications/"}};
  Defaults::standard().setBoolean("QuorvelDemo", true);
  auto demo = std::make_shared<QuorUpdater>();
  demo->start(installed);
  EXPECT_FALSE(demo->isRunning());

  Defaults::standard().setBoolean("QuorvelDemo", false);
  auto updater = std::make_shared<QuorUpdater>();
  updater->start(installed);
  ASSERT_TRUE(updater->isRunning());
  // The key is now true, but the second start returns at the existing controller before reading
  // it.
  Defaults::standard().setBoolean("QuorvelDemo", true);
  updater->start(installed);
  EXPECT_TRUE(updater->isRunning()) << "the gate is tested only at the first start";
}

TEST_F(UpdaterGateTest, ACheckWithoutTheUpdaterStillBringsTheAppForward) {
  auto updater = std::make_shared<QuorUpdater>();
  updater->check();
  // check() only queues its work, so nothing has been requested until the queue runs.
  settle();
  EXPECT_EQ(requests, (std::vector<std::string>{"activate"}));
  EXPECT_FALSE(appkit::Application::shared().presentedAlert());
}

}  // namespace
}  // namespace quorvel
