// Realtime channels against the real gateway's WebSocket: joining, the changes each
// listener asked for, refusals, and the channel going away with the task that holds it.
#include <gtest/gtest.h>

#include <random>

#include "backend/backend_client.h"
#include "backend/realtime_client.h"
#include "backend/realtime_message.h"
#include "backend/row_fields.h"
#include "backend/testing/backend_test_environment.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Runs the client against one live backend that the suite starts once and its tests share. A test
// takes a signed-in or anonymous AuthService, opens a channel, registers its listeners and only
// then subscribes. Where the join succeeds, rows are saved through the same AuthService and come
// back as changes on the streams. The checks cover which listener gets which change, the reason a
// refused join carries, and what is left of streams and channel count once a channel is gone.
const PostgresChangeFilter everyReminderChange{"*", "public", "meetup_reminders", ""};
const PostgresChangeFilter reminderInserts{"INSERT", "public", "meetup_reminders", ""};

// Turns a thrown RealtimeError into its reason so that tests can compare text. A call that
// succeeds gives a marker that starts with none of the expected prefixes, so a missing refusal
// fails the test. Other exception types pass through.
template <class Call>
std::string refusalOf(Call call) {
  try {
    call();
  } catch (const RealtimeError& error) {
    return error.reason;
  }
  return "(no refusal)";
}

class RealtimeIntegrationTest : public BackendTest {
protected:
  // The app never watches reminders; publishing them gives the tests a table of their own rows to watch.
  static void SetUpTestSuite() {
    // The joins here that should succeed listen to this table, and a join for an unpublished table
    // is refused, so they depend on this statement having run.
    backend = new Backend({}, "alter publication quorvel_realtime add table public.meetup_reminders");
  }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  std::unique_ptr<AuthService> service() {
    return std::make_unique<AuthService>(
        configurationFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey()));
  }

  // The random number in the address keeps tests from sharing a user on the shared backend. The
  // code has to be sent before latestCodeFor can find one for that address.
  std::unique_ptr<AuthService> signedIn() {
    const std::string address = "live" + std::to_string(std::random_device{}()) + "@uni.example";
    auto auth = service();
    runTask(auth->sendCode(address));
    runTask(auth->verifyCode(backend->latestCodeFor(address), address));
    return auth;
  }

  static inline Backend* backend = nullptr;
};

TEST_F(RealtimeIntegrationTest, EachListenerGetsTheChangesItAskedFor) {
  auto auth = signedIn();
  RealtimeClient& realtime = auth->client().realtime();
  // Held in an optional so that the test can destroy the channel halfway through while both
  // streams live on.
  std::optional<RealtimeChannel> channel = realtime.channel("reminders-" + makeUUID());
  const AsyncStream<PostgresChange> every = channel->onPostgresChange(everyReminderChange);
  const AsyncStream<PostgresChange> inserts = channel->onPostgresChange(reminderInserts);
  runTask(channel->subscribe());

  const std::string meetup = makeUUID();
  // One meetup id for all three saves: leads of 10 insert the row, leads of 30 update it, and
  // nullopt deletes it. The loop below relies on that order.
  runTask(auth->saveMeetupReminder(meetup, std::vector<std::int64_t>{10}));
  runTask(auth->saveMeetupReminder(meetup, std::vector<std::int64_t>{30}));
  runTask(auth->saveMeetupReminder(meetup, std::nullopt));

  const struct {
    const char* type;
    bool hasRecord;
  } expected[] = {{"INSERT", true}, {"UPDATE", true}, {"DELETE", false}};
  for (const auto& step : expected) {
    const std::optional<PostgresChange> change = runTask(every.next());
    // An ended stream yields nullopt, so this must stop the test before the change is
    // dereferenced.
    ASSERT_TRUE(change) << step.type;
    EXPECT_EQ(change->type, step.type);
    EXPECT_EQ(change->table, "meetup_reminders");
    EXPECT_EQ(change->schema, "public");
    EXPECT_FALSE(change->commitTimestamp.empty()) << step.type;
    if (step.hasRecord) {
      // Both sides are lowercased because the same UUID may be written in different letter case
      // here and in the row.
      EXPECT_EQ(lowercased(change->record.value("meetup_id", "")), lowercased(meetup)) << step.type;
    } else {
      EXPECT_EQ(lowercased(change->oldRecord.value("meetup_id", "")), lowercased(meetup)) << "the deleted row";
    }
  }
  const std::optional<PostgresChange> inserted = runTask(inserts.next());
  ASSERT_TRUE(inserted);
  EXPECT_EQ(inserted->type, "INSERT");

  EXPECT_EQ(realtime.channelCount(), 1u);
  channel.reset();
  EXPECT_EQ(realtime.channelCount(), 0u);
  // Reading past the insert is only possible now, since an open stream would keep waiting. Changes
  // buffered before the end are still handed out first, so a wrongly delivered update would show
  // up here instead of nullopt.
  EXPECT_EQ(runTask(inserts.next()), std::nullopt) << "the update and delete reached the insert listener";
  EXPECT_EQ(runTask(every.next()), std::nullopt);
}

TEST_F(RealtimeIntegrationTest, RefusedJoinsThrowTheServicesReason) {
  auto anonymous = service();
  RealtimeChannel signedOut = anonymous->client().realtime().channel("anonymous");
  signedOut.onPostgresChange(everyReminderChange);
  // Only the prefix is compared, which leaves the wording after the colon free to change.
  EXPECT_TRUE(refusalOf([&] { runTask(signedOut.subscribe()); }).starts_with("Unauthorized:"));

  auto auth = signedIn();
  const struct {
    const char* why;
    PostgresChangeFilter filter;
  } refused[] = {
      {"an unpublished table", {"*", "public", "profiles", ""}},
      {"an unknown table", {"*", "public", "no_such_table", ""}},
  };
  for (const auto& refusal : refused) {
    // Each case gets its own channel under a new topic, destroyed at the end of the round, so one
    // refusal cannot affect the next.
    RealtimeChannel channel = auth->client().realtime().channel("refused-" + makeUUID());
    channel.onPostgresChange(refusal.filter);
    EXPECT_TRUE(refusalOf([&] { runTask(channel.subscribe()); }).starts_with("UnableToSubscribe:")) << refusal.why;
  }
}

// The way the app listens: a task holds the channel and loops over one stream until cancelled.
Awaitable<void> listenToReminders(RealtimeClient& realtime, bool& subscribed, std::vector<PostgresChange>& seen,
                                  AsyncStream<PostgresChange>& second) {
  // The channel is a local of the coroutine, so it goes away when the task ends, whether by
  // cancellation or by an exception.
  RealtimeChannel channel = realtime.channel("reminders-" + makeUUID());
  const AsyncStream<PostgresChange> changes = channel.onPostgresChange(everyReminderChange);
  // Handed out to the caller so that it outlives the task. Its filter equals the first one, so
  // each change reaches both streams, and nobody reads this one while the task runs.
  second = channel.onPostgresChange(everyReminderChange);
  co_await channel.subscribe();
  subscribed = true;
  while (auto change = co_await changes.next()) seen.push_back(*change);
}

TEST_F(RealtimeIntegrationTest, CancellingTheTaskEndsTheStreamsAndRemovesTheChannel) {
  auto auth = signedIn();
  RealtimeClient& realtime = auth->client().realtime();
  bool subscribed = false;
  std::vector<PostgresChange> seen;
  AsyncStream<PostgresChange> second;
  // The coroutine keeps references to these locals, so they are declared before the task and
  // outlive it.
  Task listener = Task::start(listenToReminders(realtime, subscribed, seen, second));
  // Waiting for the end of the task as well keeps a refused join from blocking here; the assertion
  // then reports it.
  runMainQueueUntil([&] { return subscribed || listener.isFinished(); });
  ASSERT_TRUE(subscribed);

  runTask(auth->saveMeetupReminder(makeUUID(), std::vector<std::int64_t>{5}));
  runMainQueueUntil([&] { return !seen.empty(); });
  EXPECT_EQ(seen.front().type, "INSERT");

  listener.cancel();
  // The channel is counted only after the task has finished, because its removal depends on the
  // coroutine's locals being destroyed.
  runMainQueueUntil([&] { return listener.isFinished(); });
  EXPECT_EQ(realtime.channelCount(), 0u);
  const std::optional<PostgresChange> buffered = runTask(second.next());
  ASSERT_TRUE(buffered) << "the change that arrived before the end stays readable";
  EXPECT_EQ(runTask(second.next()), std::nullopt);

  // A new channel afterwards gets a new connection and works as the first did.
  std::optional<RealtimeChannel> again = realtime.channel("reminders-" + makeUUID());
  const AsyncStream<PostgresChange> changes = again->onPostgresChange(reminderInserts);
  runTask(again->subscribe());
  runTask(auth->saveMeetupReminder(makeUUID(), std::vector<std::int64_t>{15}));
  const std::optional<PostgresChange> change = runTask(changes.next());
  ASSERT_TRUE(change);
  EXPECT_EQ(change->type, "INSERT");
}

}  // namespace
}  // namespace quorvel
