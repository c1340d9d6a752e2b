/*
 * Runs the scheduler and the comeback refresh against a notification centre stored in a temporary
 * folder, with a manual clock that stands at one Monday noon. A test puts requests in place with
 * pend, runs the code, then reads back what is pending. Both helpers wait on the main queue until
 * their task has finished, so the next line sees the settled state. Expected triggers are written
 * out as calendar fields and depend on the calendar being Berlin's.
 */
#include "services/notifications/reminder_scheduling.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/observation/observed.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {
namespace {

// Monday 2025-03-10 12:00 in Berlin.
constexpr Date monday = Date::fromUnixSeconds(1741604400);

// The kind is a class whatever the id says, so tests can pass "quorvel.meetup." or foreign ids
// too: only the prefix decides whether the scheduler owns a request.
PlannedReminder classReminder(std::string id, Date fire, std::string body = "Room A1 in 10 minutes") {
  return {.id = std::move(id),
          .kind = PlannedReminder::Kind::classStart,
          .fire = fire,
          .title = "Physics",
          .body = std::move(body),
          .targetID = std::nullopt};
}

// Each test gets its own folder, centre and clock, so no pending request carries over from one
// test to the next.
class ReminderSchedulingTest : public ::testing::Test {
protected:
  ReminderSchedulingTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-reminders-test-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    // The centre is built here rather than in the member list because its file path is known only
    // once mkdtemp has named the folder.
    center.emplace(folder / "notifications.json");
    (*center)->setAuthorizationStatus(AuthorizationStatus::authorized);
  }
  ~ReminderSchedulingTest() override {
    center.reset();
    // The centre's writes land first: one renamed into the folder while it is removed leaves it behind.
    runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // The first dereference opens the optional, the second the scoped centre inside it.
  UserNotificationCenter& notifications() { return **center; }

  // Each addition resumes once the worker pool has stored it.
  void schedule(std::vector<PlannedReminder> reminders) {
    const Task run = Task::start(scheduleReminders(std::move(reminders)));
    // Advancing by zero leaves the time at noon, so dates such as monday + 3600 stay in the
    // future.
    clock->advance(0);
    runMainQueueUntil([&] { return run.isFinished(); });
  }
  // Puts a request in place as an earlier run (or someone else) left it.
  void pend(NotificationRequest request) {
    const Task added = Task::start(notifications().add(std::move(request)));
    clock->advance(0);
    runMainQueueUntil([&] { return added.isFinished(); });
  }

  // The identifiers come in the centre's own order, and the tests compare whole lists, so the
  // order counts as well as the content.
  std::vector<std::string> pendingIDs() {
    std::vector<std::string> identifiers;
    for (const NotificationRequest& request : notifications().pendingNotificationRequests())
      identifiers.push_back(request.identifier);
    return identifiers;
  }
  const NotificationRequest& pendingRequest(const std::string& identifier) {
    for (const NotificationRequest& request : notifications().pendingNotificationRequests())
      if (request.identifier == identifier) return request;
    // Throwing makes a test that expects a missing request fail with its identifier in the
    // message.
    throw std::out_of_range(identifier);
  }

  std::filesystem::path folder;
  // Declared before the centre, so it is destroyed after it.
  ScopedManualClock clock{monday};
  std::optional<ScopedNotificationCenter> center;
};

TEST_F(ReminderSchedulingTest, RequestsCarryTheThreadUserInfoAndMinuteOfTheirKind) {
  struct Case {
    PlannedReminder::Kind kind;
    std::optional<std::string> target;
    const char* thread;
    nlohmann::json userInfo;
  };
  // The two rows without a target for a kind that uses one pin down the empty string: the id key
  // is still there, with "" as its value. examDay and examHour share one thread and one kind
  // string.
  const Case cases[] = {
      {PlannedReminder::Kind::classStart, std::nullopt, "classes", {{"kind", "class_reminder"}}},
      {PlannedReminder::Kind::meetup, "m-1", "meetup-m-1", {{"kind", "meetup_reminder"}, {"meetup_id", "m-1"}}},
      {PlannedReminder::Kind::meetup, std::nullopt, "meetup-", {{"kind", "meetup_reminder"}, {"meetup_id", ""}}},
      {PlannedReminder::Kind::examDay, "E-9", "exams", {{"kind", "exam_reminder"}, {"exam_id", "E-9"}}},
      {PlannedReminder::Kind::examHour, std::nullopt, "exams", {{"kind", "exam_reminder"}, {"exam_id", ""}}},
  };
  for (const Case& testCase : cases) {
    // 31 March 08:50:40 in Berlin, after the change to summer time: seconds are dropped.
    const PlannedReminder reminder{.id = "quorvel.reminder.x",
                                   .kind = testCase.kind,
                                   .fire = Date::fromUnixSeconds(1743403840),
                                   .title = "T",
                                   .body = "B",
                                   .targetID = testCase.target};
    const NotificationRequest request = reminderRequest(reminder);
    EXPECT_EQ(request.identifier, "quorvel.reminder.x");
    EXPECT_EQ(request.content.title, "T");
    EXPECT_EQ(request.content.body, "B");
    EXPECT_TRUE(request.content.sound);
    EXPECT_EQ(request.content.interruptionLevel, InterruptionLevel::timeSensitive);
    EXPECT_EQ(request.content.threadIdentifier, testCase.thread);
    EXPECT_EQ(request.content.userInfo, testCase.userInfo);
    // The date is 06:50:40 UTC, which is 08:50 with the summer offset of two hours. The winter
    // offset would give 07:50, so this also checks that the offset of the reminder's day is used
    // and not that of the clock's day.
    EXPECT_EQ(request.trigger, (CalendarTrigger{2025, 3, 31, 8, 50}));
  }
}

TEST_F(ReminderSchedulingTest, NotAllowedRemovesOnlyOwnedRequestsAndAddsNothing) {
  for (const AuthorizationStatus status : {AuthorizationStatus::notDetermined, AuthorizationStatus::denied}) {
    // Each round starts again from an authorized, empty centre, so the second status is not tested
    // on what the first left behind.
    notifications().setAuthorizationStatus(AuthorizationStatus::authorized);
    notifications().removeAllPendingNotificationRequests();
    pend(reminderRequest(classReminder("quorvel.reminder.a", monday + 3600)));
    pend(reminderRequest(classReminder("quorvel.meetup.b", monday + 3600)));
    pend(reminderRequest(classReminder("quorvel.comeback", monday + 3600)));
    pend(reminderRequest(classReminder("someone.else", monday + 3600)));
    notifications().setAuthorizationStatus(status);
    // The first reminder equals a request that is already pending. It is removed all the same,
    // because the permission branch returns before anything is matched.
    schedule(
        {classReminder("quorvel.reminder.a", monday + 3600), classReminder("quorvel.reminder.new", monday + 7200)});
    EXPECT_EQ(pendingIDs(), (std::vector<std::string>{"quorvel.comeback", "someone.else"}));
  }
}

TEST_F(ReminderSchedulingTest, AllowedWithAnEmptyListRemovesEveryOwnedRequest) {
  pend(reminderRequest(classReminder("quorvel.reminder.a", monday + 3600)));
  pend(reminderRequest(classReminder("quorvel.comeback", monday + 3600)));
  pend(reminderRequest(classReminder("quorvel.meetup.b", monday + 3600)));
  // With no reminders the id lookup finds nothing, so both owned prefixes land in the removals
  // while the comeback request stays.
  schedule({});
  EXPECT_EQ(pendingIDs(), (std::vector<std::string>{"quorvel.comeback"}));
}

TEST_F(ReminderSchedulingTest, ASameMinuteRequestIsKeptAsItWasAndAChangeReplacesIt) {
  PlannedReminder meetup{.id = "quorvel.reminder.meetup.1",
                         .kind = PlannedReminder::Kind::meetup,
                         .fire = monday + 3600,
                         .title = "Coffee",
                         .body = "In 30 minutes",
                         .targetID = "old-target"};
  schedule({meetup, classReminder("quorvel.reminder.class", monday + 7200)});
  ASSERT_EQ(pendingIDs().size(), 2u);

  // Within the same minute and with a new target: the old request, thread and user info stay.
  meetup.fire = monday + 3600 + 45;
  meetup.targetID = "new-target";
  schedule({meetup, classReminder("quorvel.reminder.class", monday + 7200)});
  // The old target in the thread shows that the request was left alone: a rebuilt one would read
  // "meetup-new-target".
  EXPECT_EQ(pendingRequest("quorvel.reminder.meetup.1").content.threadIdentifier, "meetup-old-target");

  // A changed body and a move into another minute each replace their request.
  schedule({meetup, classReminder("quorvel.reminder.class", monday + 7200 + 60, "Room B2 in 10 minutes")});
  EXPECT_EQ(pendingRequest("quorvel.reminder.class").content.body, "Room B2 in 10 minutes");
  // Noon plus 7200 and 60 seconds is 14:01.
  EXPECT_EQ(pendingRequest("quorvel.reminder.class").trigger, (CalendarTrigger{2025, 3, 10, 14, 1}));
  EXPECT_EQ(pendingIDs(), (std::vector<std::string>{"quorvel.reminder.meetup.1", "quorvel.reminder.class"}));
}

TEST_F(ReminderSchedulingTest, ARequestThatIsNotTimeSensitiveOrHasNoFutureTriggerIsReplaced) {
  // Title, body and minute all equal the reminder's, so only the interruption level can cause the
  // replacement.
  NotificationRequest loud = reminderRequest(classReminder("quorvel.reminder.a", monday + 3600));
  loud.content.interruptionLevel = InterruptionLevel::active;
  pend(loud);
  // A trigger whose minute has passed has no next date.
  NotificationRequest passed = reminderRequest(classReminder("quorvel.reminder.b", monday + 3600));
  // The clock stands at 12:00, so 11:00 on the same day is already over.
  passed.trigger = CalendarTrigger{2025, 3, 10, 11, 0};
  pend(passed);
  schedule({classReminder("quorvel.reminder.a", monday + 3600), classReminder("quorvel.reminder.b", monday + 3600)});
  EXPECT_EQ(pendingRequest("quorvel.reminder.a").content.interruptionLevel, InterruptionLevel::timeSensitive);
  // The replacement fires at the reminder's own minute, noon plus 3600 seconds.
  EXPECT_EQ(pendingRequest("quorvel.reminder.b").trigger, (CalendarTrigger{2025, 3, 10, 13, 0}));
}

TEST_F(ReminderSchedulingTest, AMeetupPrefixedRequestNeverMatchesAndTheFirstOfTwoSameIdsDecides) {
  pend(reminderRequest(classReminder("quorvel.meetup.legacy", monday + 3600)));
  pend(reminderRequest(classReminder("quorvel.reminder.twice", monday + 3600, "first")));
  // Copied by value so that it can be compared with the request found after the next run.
  NotificationContent untouched = pendingRequest("quorvel.reminder.twice").content;
  // The planners make only "quorvel.reminder." ids, so the legacy request is stale.
  schedule({classReminder("quorvel.reminder.twice", monday + 3600, "first"),
            classReminder("quorvel.reminder.twice", monday + 3600, "second")});
  // The legacy request is owned by its prefix but no reminder has its id, so it is removed. The
  // "first" reminder matches, which puts the id among the kept ones and skips "second" too.
  EXPECT_EQ(pendingIDs(), (std::vector<std::string>{"quorvel.reminder.twice"}));
  EXPECT_EQ(pendingRequest("quorvel.reminder.twice").content, untouched);

  // When the first does not match, both are added in list order, and the second stays.
  schedule({classReminder("quorvel.reminder.twice", monday + 3600, "third"),
            classReminder("quorvel.reminder.twice", monday + 3600, "fourth")});
  // The pending "first" does not match "third", so it is removed and both reminders are added. The
  // second addition takes the place of the first under the same identifier.
  EXPECT_EQ(pendingRequest("quorvel.reminder.twice").content.body, "fourth");
}

// Stops a run of three additions after the first, by counting the changes of the centre's pending
// list. It relies on scheduleReminders checking for cancellation before each addition.
TEST_F(ReminderSchedulingTest, CancellationBetweenAdditionsKeepsWhatWasDone) {
  pend(reminderRequest(classReminder("quorvel.reminder.stale", monday + 3600)));
  // Declared ahead of the watch because the callback cancels it, although the task is only started
  // further down.
  Task run;
  int changes = 0;
  {
    // Cancel the run as soon as its first addition lands in the centre.
    TrackingScope scope;
    (void)notifications().pendingNotificationRequests();
    scope.end();
    const std::vector<Subscription> watch = scope.watch([&] {
      // Change 1 is the removal of the stale request and change 2 the arrival of the first
      // reminder. The stale request was put in place before the watch began, so it is not counted.
      if (++changes == 2) run.cancel();
    });
    run = Task::start(scheduleReminders({classReminder("quorvel.reminder.1", monday + 3600),
                                         classReminder("quorvel.reminder.2", monday + 7200),
                                         classReminder("quorvel.reminder.3", monday + 10800)}));
    clock->advance(0);
    runMainQueueUntil([&] { return run.isFinished(); });
  }
  // The task ends as cancelled rather than as completed, since scheduleReminders rethrows a
  // cancellation instead of swallowing it like a failed addition.
  EXPECT_TRUE(run.isFinished());
  EXPECT_TRUE(run.isCancelled());
  // The stale request was removed (the first change), then one addition was made.
  EXPECT_EQ(pendingIDs(), (std::vector<std::string>{"quorvel.reminder.1"}));
}

TEST_F(ReminderSchedulingTest, TheBadgeSettersNeverFail) {
  (void)Task::start(setAppBadge(-3));
  // The setter has no suspension point of its own, so advancing the clock once is enough and no
  // wait for the worker pool is needed.
  clock->advance(0);
  // The count is clamped: max(0, -3) is 0.
  EXPECT_EQ(notifications().badgeCount(), 0);
  (void)Task::start(setAppBadge(5));
  clock->advance(0);
  EXPECT_EQ(notifications().badgeCount(), 5);
  (void)Task::start(clearAppBadge());
  clock->advance(0);
  EXPECT_EQ(notifications().badgeCount(), 0);
}

// Adds a temporary container and a comeback request to replace. Its tests use the same centre and
// the same Monday noon.
class ComebackRefreshTest : public ReminderSchedulingTest {
protected:
  // An earlier activation's comeback, due sooner than a new one would be.
  void pendEarlierComeback() {
    // Due on 12 March, while a refresh on this Monday gives 17 March, so the trigger alone tells
    // the old request from a new one.
    pend({.identifier = "quorvel.comeback",
          .content = {.title = "earlier", .sound = true},
          .trigger = CalendarTrigger{2025, 3, 12, 8, 15}});
  }

  TemporaryContainer container;
};

// Crosses the permission with the state of the widget board. The nudge is added only if both allow
// it, but the earlier one is removed in every case.
TEST_F(ComebackRefreshTest, ItIsAddedAgainOnlyWhileAllowedAndNoWidgetIsPlaced) {
  const std::filesystem::path board = WidgetCenter::shared().configurationsFile();
  // Deletes whatever an earlier case recorded, so the result does not depend on the order of the
  // table.
  const std::function<void()> noRecord = [&] { std::filesystem::remove(board); };
  const std::function<void()> emptyBoard = [] { WidgetCenter::shared().setCurrentConfigurations({}); };
  const std::function<void()> damagedBoard = [&] {
    // The folder may not exist yet when this is the first board to be written.
    std::filesystem::create_directories(board.parent_path());
    // A fatal assertion returns from the function it stands in, so it needs one that returns void,
    // as this lambda does. It ends only the lambda, not the test.
    ASSERT_TRUE(container::writeFileAtomically(board, "not a list"));
  };
  const std::function<void()> oneWidget = [] {
    WidgetCenter::shared().setCurrentConfigurations({{.kind = "Quorvel.Today", .family = WidgetFamily::systemSmall}});
  };
  struct Case {
    const char* name;
    AuthorizationStatus status;
    // Refers to one of the four functions above, which live until the end of the test.
    const std::function<void()>& board;
    bool added;
  };
  // Each of the three allowed statuses is paired with a different board that counts as empty. The
  // rest fail on the widget, on the permission, or on both.
  const Case cases[] = {
      {"nothing recorded", AuthorizationStatus::authorized, noRecord, true},
      {"every widget removed", AuthorizationStatus::provisional, emptyBoard, true},
      {"a board that cannot be read", AuthorizationStatus::ephemeral, damagedBoard, true},
      {"one widget", AuthorizationStatus::authorized, oneWidget, false},
      {"not determined", AuthorizationStatus::notDetermined, noRecord, false},
      {"denied", AuthorizationStatus::denied, emptyBoard, false},
      {"denied with a widget", AuthorizationStatus::denied, oneWidget, false},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // The requests are put in place while authorized. The status under test is set only just
    // before the refresh.
    notifications().setAuthorizationStatus(AuthorizationStatus::authorized);
    notifications().removeAllPendingNotificationRequests();
    pend(reminderRequest(classReminder("quorvel.reminder.a", monday + 3600)));
    pendEarlierComeback();
    testCase.board();
    notifications().setAuthorizationStatus(testCase.status);

    runTask(refreshComebackNudge());
    if (!testCase.added) {
      // The earlier comeback is gone although no new one was added, and the class reminder is
      // untouched.
      EXPECT_EQ(pendingIDs(), (std::vector<std::string>{"quorvel.reminder.a"}));
      continue;
    }
    EXPECT_EQ(pendingIDs(), (std::vector<std::string>{"quorvel.reminder.a", "quorvel.comeback"}));
    const NotificationRequest& comeback = pendingRequest("quorvel.comeback");
    EXPECT_EQ(comeback.content.title, "Hey, how are your studies going? \U0001F4DA");
    EXPECT_EQ(comeback.content.body,
              "Don't forget to keep your classes and exams organized. We're here whenever you need us!");
    EXPECT_TRUE(comeback.content.sound);
    // The comeback is built without a thread or user info, so both keep their defaults.
    EXPECT_EQ(comeback.content.threadIdentifier, "");
    EXPECT_EQ(comeback.content.userInfo, nlohmann::json::object());
    // A week after this Monday noon, at 08:15.
    EXPECT_EQ(comeback.trigger, (CalendarTrigger{2025, 3, 17, 8, 15}));
  }
}

TEST_F(ComebackRefreshTest, AFailedAdditionIsIgnored) {
  pendEarlierComeback();
  // A folder in place of the centre's file makes every addition fail.
  std::filesystem::remove(folder / "notifications.json");
  // The inner folder keeps the path from being empty, and a file cannot be renamed over a folder.
  std::filesystem::create_directories(folder / "notifications.json" / "inside");
  // Proves that additions really fail in this setup. Without it the next check would also pass if
  // the addition had simply worked.
  EXPECT_THROW(runTask(notifications().add(reminderRequest(classReminder("quorvel.reminder.a", monday + 3600)))),
               std::runtime_error);

  EXPECT_NO_THROW(runTask(refreshComebackNudge()));
  // The centre lists the new request although storing it failed, so the trigger is 17 March and no
  // longer the earlier 12 March.
  EXPECT_EQ(pendingRequest("quorvel.comeback").trigger, (CalendarTrigger{2025, 3, 17, 8, 15}));
}

}  // namespace
}  // namespace quorvel
