/*
 * Tests delivery order, name matching, main-queue deferral, removal during a posting, the thread
 * observers run on, and the meeting of app and plug-in. All tests but the last build their own
 * centre, so observers of one cannot hear another; the last goes through the process-wide default
 * centre.
 */
#include "platform/notifycenter/notification_center.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>

namespace quorvel {
namespace {

TEST(NotificationCenterTest, PostingThreadObserversRunInsidePostInOrderWithThePayload) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("QuorWindowToolbar", NotificationCenter::Delivery::postingThread,
                     [&](const Notification& note) { calls.push_back("first " + note.userInfo.dump()); });
  center.addObserver("Other", NotificationCenter::Delivery::postingThread,
                     [&](const Notification&) { calls.push_back("other"); });
  center.addObserver("QuorWindowToolbar", NotificationCenter::Delivery::postingThread,
                     [&](const Notification& note) { calls.push_back("second " + note.name); });
  center.post("QuorWindowToolbar", {{"visible", false}});
  EXPECT_EQ(calls, (std::vector<std::string>{R"(first {"visible":false})", "second QuorWindowToolbar"}));
  // No observer has this name, so the count stays at 2.
  center.post("QuorCheckForUpdates");
  EXPECT_EQ(calls.size(), 2u);
}

TEST(NotificationCenterTest, MainQueueObserversWaitForTheQueueTheAppGave) {
  NotificationCenter center;
  std::vector<std::string> seen;
  center.addObserver("QuorMenuBarAction", NotificationCenter::Delivery::mainQueue,
                     [&](const Notification& note) { seen.push_back(note.userInfo.value("id", "")); });
  // No poster is set yet, so this posting is dropped, not kept for later: only the second one
  // reaches the queue.
  center.post("QuorMenuBarAction", {{"id", "before"}});
  std::vector<std::function<void()>> queue;
  center.setMainQueue([&](std::function<void()> work) { queue.push_back(std::move(work)); });
  center.post("QuorMenuBarAction", {{"id", "tab.today"}});
  EXPECT_TRUE(seen.empty());
  ASSERT_EQ(queue.size(), 1u);
  // The test plays the app's queue by hand; until this call the observer has been handed over but
  // has not run.
  queue[0]();
  EXPECT_EQ(seen, (std::vector<std::string>{"tab.today"}));
}

TEST(NotificationCenterTest, RemovedObserversHearNothingAndObserversMayChangeTheList) {
  NotificationCenter center;
  int heard = 0;
  // Declared ahead of the first observer, which captures it by reference; it gets its id only once
  // the second observer is added.
  ObserverToken second;
  const ObserverToken first =
      center.addObserver("Tick", NotificationCenter::Delivery::postingThread, [&](const Notification&) {
        ++heard;
        center.removeObserver(second);
      });
  second = center.addObserver("Tick", NotificationCenter::Delivery::postingThread,
                              [&](const Notification&) { heard += 10; });
  // The first observer removes the second midway, but `post` works on its own copy of the list, so
  // both run: 1 + 10 = 11. The next posting finds only the first, which makes 12.
  center.post("Tick");
  EXPECT_EQ(heard, 11);
  center.post("Tick");
  EXPECT_EQ(heard, 12);
  center.removeObserver(first);
  center.post("Tick");
  EXPECT_EQ(heard, 12);
}

TEST(NotificationCenterTest, APostFromAnotherThreadRunsPostingThreadObserversThere) {
  NotificationCenter center;
  std::thread::id observedOn;
  center.addObserver("QuorWindowFullScreen", NotificationCenter::Delivery::postingThread,
                     [&](const Notification&) { observedOn = std::this_thread::get_id(); });
  std::thread::id postedOn;
  std::thread poster([&] {
    postedOn = std::this_thread::get_id();
    center.post("QuorWindowFullScreen", {{"full", true}});
  });
  // Joining first makes the other thread's writes to both ids visible to the comparison.
  poster.join();
  EXPECT_EQ(observedOn, postedOn);
}

TEST(NotificationCenterTest, APluginLoadedLaterMeetsTheAppInTheDefaultCentre) {
  // RTLD_NOW makes an unresolved symbol fail here and not at a later call. RTLD_LOCAL keeps the
  // plug-in's symbols out of global lookup, so its entry point is fetched through the handle.
  void* plugin = dlopen(QUORVEL_TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  auto start = reinterpret_cast<void (*)()>(dlsym(plugin, "quorvel_test_plugin_start"));
  ASSERT_NE(start, nullptr) << dlerror();
  // The observer registered here is code inside the plug-in, and the default centre holds on to
  // it, so the library has to stay loaded.
  start();
  std::vector<nlohmann::json> pongs;
  const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
      "Pong", NotificationCenter::Delivery::postingThread,
      [&](const Notification& note) { pongs.push_back(note.userInfo); });
  // Both deliveries run on the posting thread, so the "Pong" is posted and heard inside this call,
  // and `pongs` is filled when it returns.
  NotificationCenter::defaultCenter().post("Ping", {{"text", "hello"}});
  // The observer refers to a local vector, so it has to leave the default centre before the test
  // ends, and before the assertion below, which may return early.
  NotificationCenter::defaultCenter().removeObserver(token);
  ASSERT_EQ(pongs.size(), 1u);
  EXPECT_EQ(pongs[0], (nlohmann::json{{"text", "hello"}, {"from", "plug-in"}}));
}

}  // namespace
}  // namespace quorvel
