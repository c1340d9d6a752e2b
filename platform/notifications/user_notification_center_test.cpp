/*
 * Tests the centre against a file of the fixture's own and a clock that moves only when a test
 * moves it. The clock stands at 12:00 on the test's Monday, so the trigger at 12:05 is 300 seconds
 * ahead and the one at 12:30 is 1800. Restarts are played by building a second centre on the same
 * file. One test runs in a child process, since it finishes the shared worker pool and ends the
 * program.
 */
#include "platform/notifications/user_notification_center.h"

#include <fstream>
#include <future>
#include <iostream>

#include "platform/container/container.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/testing/held_workers.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"

#include "platform/notifications/notification_test_support.h"

namespace quorvel {
namespace {

// 12:05 and 12:30 on the test's Monday.
constexpr CalendarTrigger soon{2025, 3, 10, 12, 5};
constexpr CalendarTrigger later{2025, 3, 10, 12, 30};

// Reduces requests to their identifiers, so one comparison checks both which are present and in
// what order.
std::vector<std::string> identifiers(const std::vector<NotificationRequest>& requests) {
  std::vector<std::string> names;
  for (const NotificationRequest& request : requests) names.push_back(request.identifier);
  return names;
}

TEST_F(NotificationTest, PendingRequestsKeepTheirOrderAndAnAdditionWithTheSameIdReplacesInPlace) {
  UserNotificationCenter center(storeFile());
  add(center, reminder("a", soon));
  add(center, reminder("b", later));
  add(center, reminder("c", later));
  // The second "a" has a later trigger and a new title, yet has to stay at index 0 and not move
  // behind "c".
  add(center, reminder("a", later, "Chemistry"));
  EXPECT_EQ(identifiers(center.pendingNotificationRequests()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(center.pendingNotificationRequests()[0].content.title, "Chemistry");

  // An identifier that is not pending is passed over and does not keep "b" from being removed.
  center.removePendingNotificationRequests({"b", "unknown"});
  EXPECT_EQ(identifiers(center.pendingNotificationRequests()), (std::vector<std::string>{"a", "c"}));
  // An empty list removes nothing; it does not mean all requests.
  center.removePendingNotificationRequests({});
  EXPECT_EQ(center.pendingNotificationRequests().size(), 2u);
  center.removeAllPendingNotificationRequests();
  EXPECT_TRUE(center.pendingNotificationRequests().empty());
}

TEST_F(NotificationTest, TheNextTriggerDateIsTheLocalMinuteWhileItIsAhead) {
  EXPECT_EQ(soon.nextTriggerDate(), Date::fromUnixSeconds(1741604400 + 300));
  // The trigger's minute has to be strictly ahead: at 12:00 exactly there is no next date, as with
  // 11:59. A month of 13 gives none either, instead of rolling over into the next year.
  EXPECT_EQ((CalendarTrigger{2025, 3, 10, 12, 0}).nextTriggerDate(), std::nullopt);
  EXPECT_EQ((CalendarTrigger{2025, 3, 10, 11, 59}).nextTriggerDate(), std::nullopt);
  EXPECT_EQ((CalendarTrigger{2025, 13, 1, 8, 0}).nextTriggerDate(), std::nullopt);
}

TEST_F(NotificationTest, ADueRequestIsDeliveredAndPresentedAsTheDelegateSays) {
  UserNotificationCenter center(storeFile());
  center.setAuthorizationStatus(AuthorizationStatus::authorized);
  RecordingDelegate delegate;
  center.delegate = &delegate;
  add(center, reminder("a", soon));
  add(center, reminder("b", later));
  // Checks the boundary to the second: after 299 seconds nothing is delivered, and the 300th
  // brings "a" but leaves "b" pending.
  clock->advance(299);
  EXPECT_TRUE(center.deliveredNotifications().empty());
  clock->advance(1);
  ASSERT_EQ(center.deliveredNotifications().size(), 1u);
  EXPECT_EQ(center.deliveredNotifications()[0].request, reminder("a", soon));
  EXPECT_EQ(center.deliveredNotifications()[0].date, clock->now());
  EXPECT_EQ(identifiers(center.pendingNotificationRequests()), (std::vector<std::string>{"b"}));
  ASSERT_EQ(delegate.presented.size(), 1u);
  ASSERT_EQ(center.banners().size(), 1u);
  EXPECT_EQ(center.banners()[0].request.content.userInfo["kind"], "class_reminder");

  // A presentation without the banner option delivers without a banner.
  delegate.options = {};
  // From 12:05 these 25 minutes reach 12:30, when "b" falls due. The banner of "a" has run out its
  // 6 seconds by then, and "b" gets none, so the list is empty.
  clock->advance(25 * 60);
  EXPECT_EQ(center.deliveredNotifications().size(), 2u);
  EXPECT_EQ(center.banners().size(), 0u);
}

TEST_F(NotificationTest, NothingIsPresentedWithoutPermissionOrDelegateButItIsStillDelivered) {
  UserNotificationCenter center(storeFile());
  RecordingDelegate delegate;
  center.delegate = &delegate;
  // The two conditions are tested one at a time: first a delegate without permission, then
  // permission without a delegate.
  add(center, reminder("a", soon));
  clock->advance(300);
  EXPECT_EQ(center.deliveredNotifications().size(), 1u);
  EXPECT_TRUE(delegate.presented.empty());

  center.setAuthorizationStatus(AuthorizationStatus::provisional);
  center.delegate = nullptr;
  center.deliver(reminder("push", soon));
  EXPECT_EQ(center.deliveredNotifications().size(), 2u);
  EXPECT_TRUE(center.banners().empty());
}

TEST_F(NotificationTest, ARequestAddedAfterItsMinuteNeverFires) {
  UserNotificationCenter center(storeFile());
  center.setAuthorizationStatus(AuthorizationStatus::authorized);
  // 11:00 is an hour past, so the request is kept without a due date. A whole day later it is
  // still pending, which shows it is neither fired late nor dropped.
  add(center, reminder("past", CalendarTrigger{2025, 3, 10, 11, 0}));
  clock->advance(24 * 3600);
  EXPECT_EQ(identifiers(center.pendingNotificationRequests()), (std::vector<std::string>{"past"}));
  EXPECT_TRUE(center.deliveredNotifications().empty());
}

TEST_F(NotificationTest, ARequestWithoutTriggerIsDeliveredAtOnce) {
  UserNotificationCenter center(storeFile());
  NotificationRequest now = reminder("now", soon);
  // The helper sets a trigger, so it is taken off here to reach the path that delivers directly.
  now.trigger.reset();
  add(center, now);
  EXPECT_TRUE(center.pendingNotificationRequests().empty());
  ASSERT_EQ(center.deliveredNotifications().size(), 1u);
}

TEST_F(NotificationTest, StateSurvivesARestartAndWhatFellDueMeanwhileIsDeliveredAtStart) {
  {
    // The block ends the first centre, and with it its timers, before the second one reads the
    // file.
    UserNotificationCenter center(storeFile());
    center.setAuthorizationStatus(AuthorizationStatus::ephemeral);
    center.setBadgeCount(4);
    add(center, reminder("a", soon));
    add(center, reminder("b", later));
    center.deliver(reminder("old", soon));
  }
  // The clock now stands at 12:10: past "a" at 12:05, short of "b" at 12:30.
  clock->setNow(clock->now() + 10 * 60);
  UserNotificationCenter restarted(storeFile());
  EXPECT_EQ(restarted.authorizationStatus(), AuthorizationStatus::ephemeral);
  EXPECT_EQ(restarted.badgeCount(), 4);
  EXPECT_EQ(identifiers(restarted.pendingNotificationRequests()), (std::vector<std::string>{"a", "b"}));
  // Building the centre only schedules the overdue request, so both are still pending above.
  // Advancing by 0 lets that work run without moving the time.
  clock->advance(0);
  EXPECT_EQ(identifiers(restarted.pendingNotificationRequests()), (std::vector<std::string>{"b"}));
  ASSERT_EQ(restarted.deliveredNotifications().size(), 2u);
  // "old" was delivered before the restart and read from the file, so "a" comes second.
  EXPECT_EQ(restarted.deliveredNotifications()[1].request, reminder("a", soon));

  restarted.removeAllDeliveredNotifications();
  // A further centre reads the file, which shows the removal was stored and not just made in
  // memory.
  EXPECT_TRUE(UserNotificationCenter(storeFile()).deliveredNotifications().empty());
}

// The child runs the test program afresh for this test alone, so it starts the worker
// pool's threads of its own even when the parent's pool runs already (a repeated run, or
// another test first); a plain fork would wait forever for the parent's threads.
class NotificationDeathTest : public NotificationTest {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The page's work changes the centre: the file is written on the worker pool, the newest
// state last, and what was changed right before the program ends is in it afterwards.
TEST_F(NotificationDeathTest, ChangesInTheMainQueuesWorkAreWrittenOnTheWorkerPoolAndLandBeforeTheProgramEnds) {
  // Runs in the child only. Each failed check has its own exit code: 1 for work done on the main
  // queue, 2 for the badge, 3 for the delivered list.
  const auto changeAndQuit = [this] {
    UserNotificationCenter center(storeFile());
    // While the workers are held, posted writes cannot run, so a file that exists too early must
    // have been written by the caller.
    std::promise<void> release = holdTheWorkers();
    const std::size_t before = blockingCallsInMainQueueWork();
    {
      // Within this scope the code counts as the main queue's work, which makes `save` post its
      // writes to the pool.
      const MainQueue::WorkScope pageWork;
      // Twenty states are decided before any is written; the file has to end up with 20, not with
      // an earlier count.
      for (int count = 1; count <= 20; ++count) center.setBadgeCount(count);
      center.deliver(reminder("last", soon));
    }
    if (blockingCallsInMainQueueWork() != before || std::filesystem::exists(storeFile())) std::exit(1);
    // The workers are let go before the pool is finished, so that the waiting writes can be done
    // before the file is read.
    release.set_value();
    WorkerPool::shared().finish();
    // What the next start reads: the child's home is its own, so it reads it itself.
    const UserNotificationCenter restarted(storeFile());
    if (restarted.badgeCount() != 20) {
      std::cerr << "the badge is " << restarted.badgeCount() << ", not 20\n";
      std::exit(2);
    }
    if (restarted.deliveredNotifications().size() != 1 ||
        restarted.deliveredNotifications()[0].request.identifier != "last") {
      std::cerr << restarted.deliveredNotifications().size() << " delivered, not the last one alone\n";
      std::exit(3);
    }
    // `std::exit` does not destroy the objects of the running functions, the fixture included, so
    // the folder is removed by hand.
    std::filesystem::remove_all(folder);
    std::exit(0);
  };
  // The statement runs in the child; the parent only checks that it ended with code 0.
  EXPECT_EXIT(changeAndQuit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(NotificationTest, OnlyTheNewestDeliveredNotificationsAreKeptAndStored) {
  const std::size_t limit = UserNotificationCenter::deliveredLimit;
  {
    UserNotificationCenter center(storeFile());
    // With a limit of 100 this delivers "n0" to "n119"; the first 20 are dropped, leaving "n20" to
    // "n119".
    for (std::size_t index = 0; index < limit + 20; ++index)
      center.deliver(reminder("n" + std::to_string(index), soon));
    ASSERT_EQ(center.deliveredNotifications().size(), limit);
    EXPECT_EQ(center.deliveredNotifications().front().request.identifier, "n20") << "the oldest go first";
    EXPECT_EQ(center.deliveredNotifications().back().request.identifier, "n" + std::to_string(limit + 19));
  }
  const UserNotificationCenter restarted(storeFile());
  ASSERT_EQ(restarted.deliveredNotifications().size(), limit) << "the stored file holds no more";
  EXPECT_EQ(restarted.deliveredNotifications().front().request.identifier, "n20");
}

TEST_F(NotificationTest, ADamagedFileStartsEmpty) {
  // The status 9 is out of range, so loading stops there without an exception. The stream is a
  // temporary closed at the end of the statement, so the text is in the file before the centre
  // reads it.
  std::ofstream(storeFile()) << R"({"authorizationStatus":9,"badge":1,"pending":[],"delivered":[]})";
  EXPECT_EQ(UserNotificationCenter(storeFile()).authorizationStatus(), AuthorizationStatus::notDetermined);
  // Here a pending entry is at fault: its identifier is a number, so the conversion throws. The
  // status read before it must not be kept.
  std::ofstream(storeFile()) << R"({"authorizationStatus":2,"badge":1,"pending":[{"identifier":3}],"delivered":[]})";
  const UserNotificationCenter center(storeFile());
  EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::notDetermined);
  EXPECT_TRUE(center.pendingNotificationRequests().empty());
}

TEST_F(NotificationTest, TheBadgeIsNeverNegative) {
  UserNotificationCenter center(storeFile());
  EXPECT_THROW(center.setBadgeCount(-1), std::invalid_argument);
  // Zero is the lowest count accepted, and it clears the badge.
  center.setBadgeCount(0);
  EXPECT_EQ(center.badgeCount(), 0);
}

TEST_F(NotificationTest, AskingForPermissionWaitsForTheAnswerOnce) {
  UserNotificationCenter center(storeFile());
  // Empty until the task has its answer. The task gets this and the centre as parameters, not
  // captures, because the lambda is a temporary gone after the statement while its parameters live
  // on in the coroutine.
  std::optional<bool> granted;
  (void)Task::start([](UserNotificationCenter& center, std::optional<bool>& granted) -> Awaitable<void> {
    granted = co_await center.requestAuthorization();
  }(center, granted));
  // Lets the started task run up to its wait for the prompt.
  clock->advance(0);
  EXPECT_TRUE(center.isAskingForAuthorization());
  EXPECT_FALSE(granted);
  center.answerAuthorizationPrompt(false);
  // The answer only wakes the waiting task; this turn lets it resume and store its result.
  clock->advance(0);
  // An empty optional does not equal `false`, so this also proves that the task has finished.
  EXPECT_EQ(granted, false);
  EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::denied);
  EXPECT_FALSE(center.isAskingForAuthorization());

  // Once answered, a new request answers at once without a prompt.
  granted.reset();
  (void)Task::start([](UserNotificationCenter& center, std::optional<bool>& granted) -> Awaitable<void> {
    granted = co_await center.requestAuthorization();
  }(center, granted));
  clock->advance(0);
  EXPECT_FALSE(center.isAskingForAuthorization());
  EXPECT_EQ(granted, false);
}

TEST_F(NotificationTest, TheInstalledCentreIsTheCurrentOne) {
  ScopedNotificationCenter scoped(storeFile());
  // Compares addresses: `current` has to return the very object that was installed, not another
  // centre on the same file.
  EXPECT_EQ(&UserNotificationCenter::current(), &*scoped);
}

}  // namespace
}  // namespace quorvel
