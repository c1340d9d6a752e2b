// The app model against the real gateway and database: the schedule, exam and card
// queues carry edits to the tables in the order made, a stopped service leaves them on
// the device with one toast per failed write, a second device of the same user follows
// through the schedule channel and the 0.5 s refresh, a pull never undoes a newer local
// edit, and deleting the timetable and the exams empties device and backend. Then the
// session lifecycle: a new device restores the account, an exam only the device holds
// reaches the backend once signed in, sign-out and another user's sign-in, and deleting
// the account.
//
// One process has one app-group container, so a second model starts from a home of its
// own and then shares the process's suite with the first; what each model holds is its
// own, which is what these tests read.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/testing/app_model_probe.h"
#include "app/model/write_outbox.h"
#include "backend/school_records.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/uuid.h"
#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "server/gateway/testing/backend_fixture.h"
#include "stores/card_store.h"
#include "stores/onboarding_store.h"
#include "stores/profile.h"
#include "stores/scan_consent.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// A queue is a Task handle, and an empty handle counts as drained, so the wait also ends when no
// write was ever queued. Callers ask the probe for the handle again on each check, because a later
// edit can put a new task in its place.
bool drained(const Task& queue) { return !queue || queue.isFinished(); }

// Each call makes a new id, while day, times and type are the same for all. To edit a class,
// change the returned object and upsert it again; a second call would add another class.
ClassItem lesson(std::string subject, std::string room) {
  ClassItem item;
  item.id = makeUUID();
  item.subject = std::move(subject);
  item.day = 1;
  item.start = "10:00";
  item.end = "11:30";
  item.room = std::move(room);
  item.type = "Lecture";
  return item;
}

// The date is written as YYYY-MM-DD. The room stays unset, so a test that sets one later can tell
// the edited exam from the first version.
Exam examOn(std::string date, std::string subject) {
  Exam exam;
  exam.id = makeUUID();
  exam.subject = std::move(subject);
  exam.date = std::move(date);
  exam.start = "09:00";
  return exam;
}

// Ids and rooms: what a device must agree on, apart from the fields the backend fills in.
std::vector<std::pair<std::string, std::string>> rooms(const std::vector<ClassItem>& classes) {
  // The order of the classes counts too: two lists with the same pairs in another order compare as
  // different.
  std::vector<std::pair<std::string, std::string>> result;
  for (const ClassItem& item : classes) result.emplace_back(item.id, item.room);
  return result;
}

// Exam ids come back from the backend in lower case.
std::vector<std::string> examIDs(const std::vector<Exam>& exams) {
  // Tests pass both sides of a comparison through here, so the letter case of a local id never
  // decides the result. Order still matters.
  std::vector<std::string> ids;
  for (const Exam& exam : exams) ids.push_back(text::lowercased(exam.id));
  return ids;
}

ImageRef photo(int width, int height) { return Image::decode(testing::patternBitmap(width, height)); }

class AppModelIntegrationTest : public AppModelTest {
protected:
  // One backend serves every test of a suite, and each test signs in at least once, so the limit
  // on sign-in requests is set far above what they use. SessionLifecycleTest inherits this
  // function and gets a backend of its own when its suite starts.
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    // The derived suite uses the same static pointer, so it must not keep the address of a deleted
    // backend between suites.
    backend = nullptr;
  }

  // The base class goes first because modelOn builds on its settings. The model starts signed out;
  // each test chooses its own way to sign in.
  void SetUp() override {
    AppModelTest::SetUp();
    model = modelOn(*backend);
  }

  // Rows stay in the shared database from test to test. A random address gives each test its own
  // account, so counts filtered by user id see only that test's rows.
  static std::string newAddress() { return "model" + std::to_string(std::random_device{}()) + "@uni.example"; }

  // A model of this test's home talking to `service`; `device` names its own session item.
  std::shared_ptr<AppModel> modelOn(const Backend& service, const std::string& device = "") {
    // Models made here share the test's home. Without a device name they also share the session
    // item, so a second model living beside the first needs a name: "other" turns the account into
    // one ending in "-other".
    AppModelSettings settings =
        settingsFor("http://127.0.0.1:" + std::to_string(service.port()), Backend::publishableKey());
    if (!device.empty()) settings.backend->sessionItem.account += "-" + device;
    return createModel(std::move(settings));
  }

  // The short way in: it sets the session flag by hand and skips the account restore and
  // onboarding. A failed ASSERT in here leaves only this helper, so the calling test still runs
  // on.
  static void signIn(AppModel& device, const Backend& service, const std::string& address) {
    runTask(device.auth.sendCode(address));
    // The code is read from the service itself, so `service` must be the one the device talks to,
    // and sendCode must have finished before the lookup.
    runTask(device.auth.verifyCode(service.latestCodeFor(address), address));
    device.onboarding.setSession(true);
    ASSERT_TRUE(device.isSignedIn());
  }

  // The user id is dereferenced without a check, so call this only while a user is signed in;
  // after a sign-out or an account deletion there is none. Tests that compare with the stored
  // owner turn the result back to upper case.
  static std::string userOf(AppModel& device) { return text::lowercased(*device.auth.userID().get()); }

  static std::optional<std::string> cell(const Backend& service, const std::string& statement,
                                         const std::vector<std::optional<std::string>>& parameters) {
    // Only the first column of the first row is read. With no row the result is nullopt, which
    // compares unequal to any expected text, so a missing row fails the test instead of reading
    // past the end.
    const auto rows = service.sql(statement, parameters);
    if (rows.empty()) return std::nullopt;
    return rows.front().front();
  }

  static inline Backend* backend = nullptr;
};

// Both pairs of edits hit the same target twice, so the final row shows the order: with the two
// upserts swapped the room would read A1, and with the two day changes swapped the kind would not
// be "cancelled".
TEST_F(AppModelIntegrationTest, ClassAndOverrideEditsReachTheirTablesInTheOrderMade) {
  signIn(*model, *backend, newAddress());
  ClassItem maths = lesson("Maths", "A1");
  model->schedule.upsert(maths);
  maths.room = "B2";
  model->schedule.upsert(maths);
  // The same day is written as a literal in the queries below, so the two must change together.
  const Date day = *dayFormatter().parse("2025-03-11");
  model->schedule.overrides.markSkipped(maths.id, day);
  model->schedule.overrides.markCancelled(maths.id, day);
  // Two upserts and two day changes make 4. The count is read before the main queue turns again,
  // so it covers writes that are queued and not yet sent.
  EXPECT_EQ(model->scheduleWrites.get(), 4);
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::scheduleQueue(*model)); }));

  EXPECT_EQ(cell(*backend, "select room from public.classes where id = $1::uuid", {maths.id}), "B2")
      << "the edit landed after the class was added";
  EXPECT_EQ(cell(*backend, "select kind from public.class_overrides where class_id = $1::uuid and date = '2025-03-11'",
                 {maths.id}),
            "cancelled")
      << "the day's second change landed last";
  // The second mark for the same class and day replaces the first row and adds none.
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.class_overrides where class_id = $1::uuid", {maths.id}),
            "1");
  EXPECT_FALSE(model->toast.get());

  // The day change goes before its class, and both removals pass through the same queue, so they
  // reach the backend in that order.
  model->schedule.overrides.removeOverride(maths.id, day);
  model->schedule.remove(maths.id);
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::scheduleQueue(*model)); }));
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.classes where id = $1::uuid", {maths.id}), "0");
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.class_overrides where class_id = $1::uuid", {maths.id}),
            "0");
}

// Here every write fails for want of a connection and has to stay in the outbox, unlike a refused
// write, which is dropped. The test has its own backend because stopping the shared one would
// break the tests after it.
TEST_F(AppModelIntegrationTest, EditsWhileTheServiceIsStoppedWaitOnTheDeviceWithOneToastPerQueue) {
  Backend stopped({"--auth-requests-per-minute", "100000"});
  model = modelOn(stopped);
  signIn(*model, stopped, newAddress());
  // Sign-in needs the service, so the stop has to come after it.
  ASSERT_TRUE(stopped.stopGateway(std::chrono::seconds(20)).clean());
  const std::string account = *model->signedInAccount();

  // Toasts shown, hides not counted.
  int shown = 0;
  // The observer runs on each change of the toast, including when it goes away. Adding 1 only when
  // a toast is present leaves the hides out.
  const Subscription toasts = model->toast.observe([&] { shown += model->toast.get() ? 1 : 0; });
  ClassItem maths = lesson("Maths", "A1");
  model->schedule.upsert(maths);
  maths.room = "B2";
  model->schedule.upsert(maths);
  model->schedule.overrides.markSkipped(maths.id, appModelTestNow);
  // Three writes were queued above, yet the wait is for a single toast.
  ASSERT_TRUE(turnMainQueueUntil([&] { return shown == 1; }));
  EXPECT_EQ(model->toast.get()->text, "Your schedule is saved on this device but could not be synced.");
  // Two versions of the class and one day change make 3: the outbox keeps both edits of the same
  // class and does not fold them into one.
  EXPECT_EQ(model->outbox.entries(account).size(), 3u) << "every change waits, none is dropped";
  EXPECT_EQ(model->schedule.classes(), std::vector<ClassItem>{maths});
  // The stored list must match the one in memory, so a restart without a connection would still
  // find room B2.
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), std::vector<ClassItem>{maths});
  EXPECT_EQ(model->schedule.overrides.items().size(), 1u);

  model->exams.upsert(examOn("2025-06-02", "Physics"));
  // The exam just added is the only one, so front() is that exam.
  model->exams.remove({model->exams.items().front().id});
  ASSERT_TRUE(turnMainQueueUntil([&] { return shown == 2; }));
  EXPECT_EQ(model->toast.get()->text, "Your exams are saved on this device but could not be synced.");
  // The 3 schedule entries plus an exam upsert and its removal make 5. The pair does not cancel
  // out, even though the exam is already gone from the device.
  EXPECT_EQ(model->outbox.entries(account).size(), 5u);

  runTask(model->card.saveImages(photo(48, 30), nullptr, CardDetails{"Ana Lopes", "123", "2027-01-31"}));
  // Saving the images changes only the card store; this call is what queues the upload. In the
  // same way clear() empties the store below and onRemoved() queues the removal on the backend.
  model->card.onImagesSaved(model->card.front(), nullptr);
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::cardQueue(*model)); }));
  EXPECT_EQ(model->toast.get()->text, "Your card is saved on this device but could not be uploaded.");
  model->card.clear();
  model->card.onRemoved();
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::cardQueue(*model)); }));
  EXPECT_EQ(model->toast.get()->text, "Your card was removed here but could not be removed from your account.");
  // One toast for the schedule, one for the exams and two for the card, whose upload and removal
  // are reported separately: 1 + 1 + 2 = 4.
  EXPECT_EQ(shown, 4) << "one toast per queue, not one per try";

  // The test clock has not moved until now, so no toast could run out earlier in the test.
  clock->advance(3.4);
  EXPECT_FALSE(model->toast.get()) << "only the last toast's hide task was left";
}

// A refusal is final, so the entry must leave the outbox; if it stayed at the head, the class
// queued behind it would never go up.
TEST_F(AppModelIntegrationTest, AChangeTheBackendRefusesIsDroppedWithItsToastAndTheNextOneStillGoesUp) {
  signIn(*model, *backend, newAddress());
  const std::string account = *model->signedInAccount();
  // This counter sees every change of the toast, hides included. The clock stands still in this
  // test, so no hide adds to the count.
  NotificationCounter toasts([&] { model->toast.get(); });
  // A class of another student: the backend refuses a day change of it, now and always.
  std::shared_ptr<AppModel> other = modelOn(*backend, "other");
  signIn(*other, *backend, newAddress());
  const ClassItem theirs = lesson("Theirs", "Z9");
  // Written straight through auth, so the row exists on the backend while the other model's
  // schedule store never hears of it.
  runTask(other->auth.upsertClasses({theirs}));
  // The doomed change is queued first on purpose, with the good one behind it.
  model->schedule.overrides.markSkipped(theirs.id, appModelTestNow);
  const ClassItem maths = lesson("Maths", "A1");
  model->schedule.upsert(maths);
  // Both conditions are needed: a queue that gave up with entries left would also count as
  // drained, as it does when the service is stopped.
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return model->outbox.entries(account).empty() && drained(AppModelProbe::scheduleQueue(*model)); }));
  EXPECT_EQ(toasts.count, 1);
  EXPECT_EQ(model->toast.get()->text, "Your schedule is saved on this device but could not be synced.");
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.class_overrides where class_id = $1::uuid", {theirs.id}),
            "0");
  EXPECT_EQ(cell(*backend, "select room from public.classes where id = $1::uuid", {maths.id}), "A1");
}

TEST_F(AppModelIntegrationTest, ASecondDeviceFollowsThroughTheChannelAndAnOverlappingPullKeepsItsLocalEdit) {
  const std::string address = newAddress();
  signIn(*model, *backend, address);
  TemporaryContainer secondHome;
  AppModelSettings secondSettings =
      settingsFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey());
  // The home and the session item both differ from the first device's. A shared home could hand
  // the second model the first one's classes, and a shared item would mix up their sessions.
  secondSettings.home = secondHome.path();
  secondSettings.backend->sessionItem.account += "-second";
  std::shared_ptr<AppModel> second = createModel(std::move(secondSettings));
  ASSERT_TRUE(second->schedule.classes().empty()) << "the second device starts from its own home";
  signIn(*second, *backend, address);
  second->startScheduleLive();

  // The channel joins in the background and reports only what comes after: edit until a change arrives.
  ClassItem maths = lesson("Maths", "R0");
  int edits = 0;
  // A change made before the channel has joined is not reported, so one edit is not enough. Each
  // round writes a new room (R1, R2 and so on) and waits up to a second, with at most 40 rounds;
  // `maths` ends up holding the last room sent.
  while (!AppModelProbe::scheduleLiveRefreshTask(*second) && edits < 40) {
    maths.room = "R" + std::to_string(++edits);
    model->schedule.upsert(maths);
    turnMainQueueUntil([&] { return static_cast<bool>(AppModelProbe::scheduleLiveRefreshTask(*second)); },
                       std::chrono::seconds(1));
  }
  ASSERT_TRUE(AppModelProbe::scheduleLiveRefreshTask(*second)) << "no change came through the schedule channel";
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::scheduleQueue(*model)); }));
  Exam physics = examOn("2025-06-02", "Physics");
  model->exams.upsert(physics);
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::examQueue(*model)); }));

  // Nothing is pulled before the debounce ends; later reports restart it, so wait them out.
  EXPECT_TRUE(second->schedule.classes().empty());
  // The test never calls pullExams on the second device, so the exam has to arrive with the
  // refresh that the schedule channel set off.
  const auto converged = [&] {
    return rooms(second->schedule.classes()) == rooms({maths}) && examIDs(second->exams.items()) == examIDs({physics});
  };
  // The debounce runs on the test clock but the pull uses the real network, so each round moves
  // the clock by 0.5 s and then gives the pull up to a second of real time. A late report can use
  // up a round, hence the loop.
  for (int round = 0; round < 40 && !converged(); ++round) {
    clock->advance(0.5);
    turnMainQueueUntil(converged, std::chrono::seconds(1));
  }
  ASSERT_TRUE(converged());

  // A pull under way when a local edit is queued drops what it fetched.
  maths.room = "Remote";
  model->schedule.upsert(maths);
  // "Remote" must be on the backend before the pull starts, or the pull would have nothing newer
  // to bring and the test would prove nothing.
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::scheduleQueue(*model)); }));
  const Task pull = Task::start(second->pullSchedule());
  // This lets the pull run up to its first wait, so that the edit below falls in the middle of it.
  // Without this step the edit could be queued before the pull had begun.
  MainQueue::shared().runReady();
  ClassItem local = maths;
  local.room = "Local";
  second->schedule.upsert(local);
  ASSERT_TRUE(turnMainQueueUntil([&] { return pull.isFinished() && drained(AppModelProbe::scheduleQueue(*second)); }));
  // The fetched "Remote" must not overwrite "Local", and the second device's own write then makes
  // "Local" the backend's value as well.
  EXPECT_EQ(rooms(second->schedule.classes()), rooms({local}));
  EXPECT_EQ(cell(*backend, "select room from public.classes where id = $1::uuid", {maths.id}), "Local");

  second->stopLiveUpdates();
  EXPECT_FALSE(AppModelProbe::scheduleLive(*second));
  EXPECT_FALSE(AppModelProbe::scheduleLiveRefreshTask(*second));
}

TEST_F(AppModelIntegrationTest, ABurstOfReportedChangesPullsOnceHalfASecondAfterTheLast) {
  signIn(*model, *backend, newAddress());
  const ClassItem elsewhere = lesson("Maths", "From another device");
  // This bypasses the local store, so to the model the class looks like one added on another
  // device.
  runTask(model->auth.upsertClasses({elsewhere}));

  std::vector<Task> refreshes;
  for (int change = 0; change < 5; ++change) {
    if (change > 0) clock->advance(0.1);
    model->scheduleLiveRefresh();
    // The handle is kept each time, because the next change replaces it and the test checks later
    // that the old one was cancelled.
    refreshes.push_back(AppModelProbe::scheduleLiveRefreshTask(*model));
  }
  clock->advance(0.45);
  EXPECT_TRUE(model->schedule.classes().empty()) << "0.45 s after the last change";
  clock->advance(0.06);
  // The timer has fired by now, but the pull still talks to the real backend, so the end of the
  // task has to be awaited.
  ASSERT_TRUE(turnMainQueueUntil([&] { return refreshes.back().isFinished(); }));
  EXPECT_EQ(rooms(model->schedule.classes()), rooms({elsewhere}));
  // The last refresh is left out, as it is the one that runs. Writing index + 1 avoids subtracting
  // from an unsigned size.
  for (std::size_t index = 0; index + 1 < refreshes.size(); ++index)
    EXPECT_TRUE(refreshes[index].isCancelled()) << "change " << index << " was replaced";
  EXPECT_FALSE(refreshes.back().isCancelled());

  // Stopping the live updates during the wait leaves the timetable alone.
  runTask(model->auth.upsertClasses({lesson("Physics", "B2")}));
  model->scheduleLiveRefresh();
  // Take the handle before the stop, since stopLiveUpdates clears it from the model.
  const Task stopped = AppModelProbe::scheduleLiveRefreshTask(*model);
  clock->advance(0.3);
  model->stopLiveUpdates();
  // 0.3 + 0.5 = 0.8 s have passed since the change, so a refresh that was still alive would have
  // fired and brought in Physics.
  clock->advance(0.5);
  ASSERT_TRUE(turnMainQueueUntil([&] { return stopped.isFinished(); }));
  EXPECT_EQ(rooms(model->schedule.classes()), rooms({elsewhere}));
}

TEST_F(AppModelIntegrationTest, ExamWritesReachTheTableInOrderAndAPullReplacesOnlyWhatDiffers) {
  signIn(*model, *backend, newAddress());
  Exam physics = examOn("2025-06-02", "Physics");
  Exam history = examOn("2025-06-05", "History");
  model->exams.upsert(physics);
  physics.room = "Hall 2";
  model->exams.upsert(physics);
  model->exams.upsert(history);
  model->exams.remove({history.id});
  // Three upserts and one removal make 4, counted before any of them is sent.
  EXPECT_EQ(model->examWrites.get(), 4);
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::examQueue(*model)); }));
  EXPECT_EQ(cell(*backend, "select room from public.exams where id = $1::uuid", {physics.id}), "Hall 2");
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.exams where user_id = $1::uuid", {userOf(*model)}), "1");

  // The same exams in another order are no change; a list the backend lacks is replaced by its answer.
  backend->sql("update public.exams set room = 'Hall 9' where id = $1::uuid", {physics.id});
  NotificationCounter changes([&] { model->exams.items(); });
  runTask(model->pullExams());
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(model->exams.items().front().room, "Hall 9");
  runTask(model->pullExams());
  EXPECT_EQ(changes.count, 1) << "an equal answer writes nothing";

  // The physics exam has already been uploaded, so its absence from the answer means it was
  // deleted. An exam that never reached the backend is kept instead, and so are classes when the
  // backend has none.
  backend->sql("delete from public.exams where user_id = $1::uuid", {userOf(*model)});
  runTask(model->pullExams());
  EXPECT_TRUE(model->exams.items().empty()) << "an empty answer empties the device's exams";
  EXPECT_EQ(loadStoredArray<Exam>("quorvel.exams.v1"), std::vector<Exam>{});
}

TEST_F(AppModelIntegrationTest, APullNeverEmptiesTheTimetableAndAppliesThePlan) {
  signIn(*model, *backend, newAddress());
  const ClassItem maths = lesson("Maths", "A1");
  // setClasses queues no write, unlike upsert, so the backend has no classes when the pull asks.
  model->schedule.setClasses({maths});  // on the device only
  CalendarEvent fair;
  fair.id = makeUUID();
  fair.title = "Career fair";
  fair.date = "2025-03-14";
  fair.start = "10:00";
  fair.end = "12:00";
  runTask(model->auth.upsertEvent(fair));

  // One pull has to treat the two parts of the answer differently: the empty class list is ignored
  // while the event is taken over.
  runTask(model->pullSchedule());
  EXPECT_EQ(model->schedule.classes(), std::vector<ClassItem>{maths}) << "no class on the backend keeps the local ones";
  ASSERT_EQ(model->schedule.overrides.events().size(), 1u);
  EXPECT_EQ(model->schedule.overrides.events().front().title, "Career fair");
}

TEST_F(AppModelIntegrationTest, TheCardQueueUploadsThenSendsTheLastDetailsAndARemovalDropsAWaitingUpdate) {
  signIn(*model, *backend, newAddress());
  const std::string user = userOf(*model);
  runTask(model->card.saveImages(photo(64, 40), photo(64, 40), CardDetails{"Ana", "1", "2027-01-31"}));
  model->card.onImagesSaved(model->card.front(), model->card.back());
  model->card.setDetails(CardDetails{"Ana Lopes", "1", "2027-01-31"});
  model->card.setDetails(CardDetails{"Ana Lopes", "12345", "2027-01-31"});
  // Detail changes wait on the test clock before they are sent. Until it moves, the update stays
  // pending and the queue does not drain.
  clock->advance(0.8);
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::cardQueue(*model)); }));
  // The images were saved with "Ana" and "1", so this value shows that the later details replaced
  // those, and that the version in between, "Ana Lopes" with "1", was not the last to land.
  EXPECT_EQ(cell(*backend, "select name || '/' || number from public.student_cards where user_id = $1::uuid", {user}),
            "Ana Lopes/12345")
      << "one update with the last details, after the upload";
  EXPECT_TRUE(cell(*backend, "select back_path from public.student_cards where user_id = $1::uuid", {user}));

  model->card.setDetails(CardDetails{"Ana Maria Lopes", "12345", "2027-01-31"});
  model->card.clear();
  model->card.onRemoved();
  // Moves past the wait, so a details update that had outlived the removal would have had its turn
  // before the row is counted.
  clock->advance(0.8);
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::cardQueue(*model)); }));
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.student_cards where user_id = $1::uuid", {user}), "0");
  EXPECT_FALSE(model->toast.get());
}

TEST_F(AppModelIntegrationTest, DeletingTheTimetableAndAllExamsEmptiesDeviceAndBackend) {
  signIn(*model, *backend, newAddress());
  const std::string user = userOf(*model);
  model->schedule.upsert(lesson("Maths", "A1"));
  model->schedule.upsert(lesson("Physics", "B2"));
  model->exams.upsert(examOn("2025-06-02", "Physics"));
  model->exams.upsert(examOn("2025-06-03", "Maths"));
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return drained(AppModelProbe::scheduleQueue(*model)) && drained(AppModelProbe::examQueue(*model)); }));
  // Shows that the rows were really there, so the zeros below come from the deletion and not from
  // writes that never arrived.
  ASSERT_EQ(cell(*backend, "select count(*)::text from public.classes where user_id = $1::uuid", {user}), "2");

  model->deleteSchedule();
  // Read at once, before the next call puts its own toast in place of this one.
  EXPECT_EQ(model->toast.get()->text, "Schedule deleted");
  model->deleteAllExams();
  EXPECT_EQ(model->toast.get()->text, "Exams deleted");
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return drained(AppModelProbe::scheduleQueue(*model)) && drained(AppModelProbe::examQueue(*model)); }));
  EXPECT_TRUE(model->schedule.classes().empty());
  EXPECT_TRUE(model->exams.items().empty());
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.classes where user_id = $1::uuid", {user}), "0");
  EXPECT_EQ(cell(*backend, "select count(*)::text from public.exams where user_id = $1::uuid", {user}), "0");
}

// --- The session lifecycle: restore on a new device, the exams only the device holds,
// signing out and in as another user, and deleting the account ---

class SessionLifecycleTest : public AppModelIntegrationTest {
protected:
  // A device of its own home on the test backend, its session item named `device`.
  std::shared_ptr<AppModel> newDevice(TemporaryContainer& home, const std::string& device) {
    AppModelSettings settings =
        settingsFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey());
    settings.home = home.path();
    settings.backend->sessionItem.account += "-" + device;
    return createModel(std::move(settings));
  }

  void SetUp() override {
    AppModelIntegrationTest::SetUp();
    // The file lies in the base fixture's container, so the base SetUp has to run first.
    notifications.emplace(container.path() / "lifecycle-notifications.json");
  }
  void TearDown() override {
    // The base teardown runs while the notification center is still in place; the center is
    // released only afterwards.
    AppModelIntegrationTest::TearDown();
    notifications.reset();
  }

  // Proves the address but leaves the onboarding session unset, so exam edits are not sent yet.
  // restoreAccount or finishOnboarding has to follow.
  static void signInOnly(AppModel& device, const std::string& address) {
    runTask(device.auth.sendCode(address));
    runTask(device.auth.verifyCode(backend->latestCodeFor(address), address));
  }

  // A new account through the onboarding flow's steps: sign-in, the restore that finds
  // it unfinished (and records the owner), then the completion.
  static void onboard(AppModel& device, const std::string& address, OnboardingOutcome outcome) {
    signInOnly(device, address);
    ASSERT_EQ(runTask(device.restoreAccount()), AccountRestore::incomplete(std::nullopt));
    runTask(device.finishOnboarding(std::move(outcome)));
  }

  // The answers matter to the restore test: Switzerland is what makes the restored profile report
  // outsideEurozone, and "Economics" must come back as the study.
  static OnboardingOutcome outcomeWith(std::vector<ClassItem> classes) {
    return OnboardingOutcome{.name = "Ana Silva",
                             .email = "",
                             .about = AboutAnswers{.study = "Economics", .country = "Switzerland"},
                             .aboutSkipped = false,
                             .classes = std::move(classes)};
  }

  static std::optional<std::string> backendExam(const std::string& id) {
    return cell(*backend, "select subject from public.exams where id = $1::uuid", {text::lowercased(id)});
  }

  std::optional<ScopedNotificationCenter> notifications;
};

TEST_F(SessionLifecycleTest, ANewDeviceRestoresTheWholeAccountAndAnUnfinishedOneReportsItsSchool) {
  const std::string address = newAddress();
  const ClassItem maths = lesson("Maths", "A1");
  onboard(*model, address, outcomeWith({maths}));
  EXPECT_TRUE(model->onboarding.session());
  const Exam finance = examOn("2025-06-02", "Finance");
  model->exams.upsert(finance);
  // The card, the avatar and the event go straight to the backend through auth, while the class
  // and the exam pass through the model's queues.
  runTask(model->auth.uploadCard(photo(40, 25), photo(40, 25), {"Ana Silva", "A123", "2026-09-30"}));
  runTask(model->auth.setAvatar(photo(30, 30)));
  CalendarEvent fair;
  fair.id = makeUUID();
  fair.title = "Career fair";
  fair.date = "2025-03-14";
  fair.start = "10:00";
  fair.end = "12:00";
  runTask(model->auth.upsertEvent(fair));
  // The second device reads from the backend, so both queues must have emptied before it restores.
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return drained(AppModelProbe::scheduleQueue(*model)) && drained(AppModelProbe::examQueue(*model)); }));

  TemporaryContainer secondHome;
  const std::shared_ptr<AppModel> second = newDevice(secondHome, "restore");
  signInOnly(*second, address);
  // The counter already holds whatever earlier work added, so only the difference across the
  // restore is compared.
  const std::size_t blockingBefore = blockingCallsInMainQueueWork();
  EXPECT_EQ(runTask(second->restoreAccount()), AccountRestore::restored());
  EXPECT_EQ(blockingCallsInMainQueueWork(), blockingBefore)
      << "the photos were decoded or encoded in the main queue's work";
  EXPECT_EQ(rooms(second->schedule.classes()), rooms({maths}));
  EXPECT_EQ(examIDs(second->exams.items()), examIDs({finance}));
  ASSERT_EQ(second->schedule.overrides.events().size(), 1u);
  EXPECT_EQ(second->schedule.overrides.events().front().title, "Career fair");
  EXPECT_EQ(second->profile.profile().name, "Ana Silva");
  EXPECT_TRUE(second->profile.profile().outsideEurozone);
  EXPECT_EQ(second->onboarding.state().about.study, "Economics");
  EXPECT_TRUE(second->card.hasCardFlag());
  EXPECT_TRUE(second->card.front());
  EXPECT_EQ(second->card.details().name, "Ana Silva");
  EXPECT_TRUE(second->profile.photo());
  // What a restart reads: the photos stored once their encoding on the worker pool ended.
  ASSERT_TRUE(turnMainQueueUntil([&] { return second->tasksRunning() == 0; }));
  EXPECT_TRUE(std::filesystem::exists(appGroupFolderURL() / "profile.jpg"));
  EXPECT_TRUE(std::filesystem::exists(appGroupFolderURL() / "card-front.jpg"));
  EXPECT_TRUE(second->onboarding.session());
  EXPECT_EQ(second->onboarding.owner(), text::uppercased(userOf(*second)));
  EXPECT_EQ(second->tab.get(), AppTab::today);
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return drained(AppModelProbe::examQueue(*second)) && drained(AppModelProbe::scheduleQueue(*second)); }));
  EXPECT_EQ(second->examWrites.get(), 0) << "nothing downloaded is written back";

  TemporaryContainer thirdHome;
  const std::shared_ptr<AppModel> unfinished = newDevice(thirdHome, "unfinished");
  signInOnly(*unfinished, newAddress());
  // Only the school is set, so the restore has to report the account as unfinished and still pass
  // the school on, with no session opened.
  runTask(unfinished->auth.setSchool("iscte"));
  EXPECT_EQ(runTask(unfinished->restoreAccount()), AccountRestore::incomplete("iscte"));
  EXPECT_EQ(unfinished->onboarding.state().schoolSlug, "iscte");
  EXPECT_FALSE(unfinished->onboarding.session());
}

TEST_F(SessionLifecycleTest, AnExamOnlyTheDeviceHoldsIsUploadedOnceSignedInAndNoPullRemovesIt) {
  const std::string address = newAddress();
  onboard(*model, address, outcomeWith({}));
  model->signOut();
  // Sign-out finishes in later turns of the main queue. Signing in before the user id is gone
  // could run into it.
  ASSERT_TRUE(turnMainQueueUntil([&] { return !model->auth.userID().get(); }));

  // Added while signed out: nothing can be written.
  const Exam offline = examOn("2025-06-03", "Statistics");
  model->exams.upsert(offline);
  // The count stays at 0, so the edit is not even queued while signed out; the restore below has
  // to find it in the exam store.
  EXPECT_EQ(model->examWrites.get(), 0);

  signInOnly(*model, address);
  EXPECT_EQ(runTask(model->restoreAccount()), AccountRestore::restored());
  EXPECT_EQ(examIDs(model->exams.items()), examIDs({offline})) << "the merge kept the device's exam";
  runTask(model->pullExams());
  EXPECT_EQ(examIDs(model->exams.items()), examIDs({offline})) << "a pull before the upload landed keeps it";
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::examQueue(*model)); }));
  EXPECT_EQ(backendExam(offline.id), "Statistics");

  // Deleted on another device once the backend held it: the next pull removes it here.
  backend->sql("delete from public.exams where id = $1::uuid", {text::lowercased(offline.id)});
  // The backend's answer again lacks the exam, as it could in the pull above, but now the exam is
  // known to have been uploaded. That is what turns "keep it" into "remove it".
  runTask(model->pullExams());
  EXPECT_TRUE(model->exams.items().empty());
}

TEST_F(SessionLifecycleTest, AnExamAddedBeforeOnboardingFinishesGoesUpWithTheCompletion) {
  signInOnly(*model, newAddress());
  ASSERT_EQ(runTask(model->restoreAccount()), AccountRestore::incomplete(std::nullopt));
  const Exam early = examOn("2025-06-04", "Law");
  model->exams.upsert(early);
  // Runs the start-up path between the edit and the completion, as if the app had been reopened
  // halfway through onboarding.
  runTask(model->bootstrapSession());
  EXPECT_EQ(examIDs(model->exams.items()), examIDs({early})) << "the start-up merge keeps it on the device";
  EXPECT_EQ(model->examWrites.get(), 0) << "not signed in yet: nothing is sent";
  runTask(model->finishOnboarding(outcomeWith({})));
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::examQueue(*model)); }));
  EXPECT_EQ(backendExam(early.id), "Law");
}

TEST_F(SessionLifecycleTest, SignOutKeepsTheDataForTheSameUserAndAnotherUserFindsTheDeviceReset) {
  const std::string first = newAddress();
  const ClassItem maths = lesson("Maths", "A1");
  onboard(*model, first, outcomeWith({maths}));
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::scheduleQueue(*model)); }));
  model->signOut();
  EXPECT_FALSE(model->onboarding.session());
  ASSERT_TRUE(turnMainQueueUntil([&] { return !model->auth.userID().get(); }));
  EXPECT_EQ(rooms(model->schedule.classes()), rooms({maths})) << "sign-out keeps the local data";

  signInOnly(*model, first);
  // A copy of the whole class, taken before the restore, so the comparison covers every field and
  // not just the id and room.
  const ClassItem local = model->schedule.classes().front();
  EXPECT_EQ(runTask(model->restoreAccount()), AccountRestore::restored());
  EXPECT_EQ(model->schedule.classes().front(), local) << "the same account finds its data untouched";
  model->signOut();
  ASSERT_TRUE(turnMainQueueUntil([&] { return !model->auth.userID().get(); }));

  // Another account, onboarded on a device of its own.
  TemporaryContainer otherHome;
  const std::shared_ptr<AppModel> other = newDevice(otherHome, "other");
  const std::string second = newAddress();
  const ClassItem law = lesson("Law", "B2");
  onboard(*other, second, outcomeWith({law}));
  // The class must be on the backend before the first device signs in to this account, or its
  // restore would have nothing to fetch.
  ASSERT_TRUE(turnMainQueueUntil([&] { return drained(AppModelProbe::scheduleQueue(*other)); }));

  // The first device still holds Maths at this point. Getting exactly Law back shows that its data
  // was replaced and not merged.
  signInOnly(*model, second);
  EXPECT_EQ(runTask(model->restoreAccount()), AccountRestore::restored());
  EXPECT_EQ(rooms(model->schedule.classes()), rooms({law})) << "the first account's timetable is gone";
  EXPECT_EQ(model->onboarding.owner(), text::uppercased(userOf(*model)));
}

TEST_F(SessionLifecycleTest, DeletingTheAccountRemovesTheUserAndEveryLocalValue) {
  onboard(*model, newAddress(), outcomeWith({lesson("Maths", "A1")}));
  // Read now, because the deletion clears the user id and userOf would then dereference an empty
  // value.
  const std::string user = userOf(*model);
  model->exams.upsert(examOn("2025-06-05", "Law"));
  // The consent and the friends are filled in so that the checks below would notice a store the
  // deletion forgot.
  model->scanConsent.grant(ScanConsent::Kind::schedule);
  model->friends.setState(FriendsState{.friends = {"someone"}});
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return drained(AppModelProbe::scheduleQueue(*model)) && drained(AppModelProbe::examQueue(*model)); }));

  EXPECT_TRUE(runTask(model->deleteAccount()));
  EXPECT_EQ(cell(*backend, "select count(*) from auth.users where id = $1::uuid", {user}), "0");
  EXPECT_FALSE(model->onboarding.session());
  EXPECT_FALSE(model->auth.userID().get());
  EXPECT_EQ(model->tab.get(), AppTab::today);
  EXPECT_TRUE(model->schedule.classes().empty());
  EXPECT_TRUE(model->exams.items().empty());
  EXPECT_TRUE(model->exams.uploadedIDs().empty());
  EXPECT_EQ(model->friends.state(), FriendsState{});
  EXPECT_EQ(model->onboarding.state(), OnboardingState{});
  EXPECT_EQ(model->profile.profile(), Profile{});
  EXPECT_TRUE(model->scanConsent.dates().empty());
  // The key itself has to be gone from the shared defaults; an empty value left under it would not
  // pass.
  for (const std::string& key : sharedDefaults().keys())
    EXPECT_NE(key, "quorvel.scanconsent.v1") << "every scan asks for consent again";
}

TEST_F(SessionLifecycleTest, DeletingWithTheServiceStoppedChangesNothingAndSaysSo) {
  Backend stopped({"--auth-requests-per-minute", "100000"});
  model = modelOn(stopped);
  signIn(*model, stopped, newAddress());
  const ClassItem maths = lesson("Maths", "A1");
  // Set on the device only, so no failed schedule write can show a toast of its own and hide the
  // one this test reads.
  model->schedule.setClasses({maths});
  ASSERT_TRUE(stopped.stopGateway(std::chrono::seconds(20)).clean());

  EXPECT_FALSE(runTask(model->deleteAccount()));
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "Could not delete your account. Check your connection and try again.");
  EXPECT_TRUE(model->isSignedIn());
  EXPECT_EQ(model->schedule.classes(), std::vector<ClassItem>{maths});
  // 3.9 s is just inside the 4 s, and another 0.2 s makes 4.1 s, just past it. This toast stays
  // longer than the sync toasts, which are gone after 3.4 s.
  clock->advance(3.9);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.2);
  EXPECT_FALSE(model->toast.get()) << "the failure shows for 4 s";
}

}  // namespace
}  // namespace quorvel
