// Offline first against the real gateway and database, with the network between the
// device and the service cut and restored by a relay: edits made offline wait on the
// device across restarts of the app and all arrive, once each, when the network is
// back; a second device then shows the same planner. Pulls never undo an edit, an
// account's waiting changes never reach another account, and a sign-out cannot end
// the session that signed in after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/testing/app_model_probe.h"
#include "app/model/write_outbox.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "platform/http/testing/loopback_proxy.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "server/gateway/testing/backend_fixture.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Ids are compared in lower case throughout, so a difference in letter case between device and
// backend does not count as a difference.
std::string lower(const std::string& text) { return text::lowercased(text); }

// What two devices must agree on, apart from the fields the backend fills in, in id order.
struct PlannerView {
  std::vector<std::string> classes;
  std::vector<std::string> overrides;
  std::vector<std::string> events;
  std::vector<std::string> ranges;
  // A single line that is there even without a term, which is why itemCount adds one for it.
  std::string term;
  std::vector<std::string> exams;

  friend bool operator==(const PlannerView&, const PlannerView&) = default;
};

PlannerView viewOf(const AppModel& device) {
  PlannerView view;
  // Collected while the classes are read and used by the next loop, so the classes must come
  // first.
  std::set<std::string> classIDs;
  for (const ClassItem& item : device.schedule.classes()) {
    classIDs.insert(lower(item.id));
    view.classes.push_back(lower(item.id) + " " + item.subject + " " + item.room + " " + std::to_string(item.day) +
                           " " + item.start + "-" + item.end);
  }
  // A deleted class's day changes stay on the backend (its rows keep no link to the
  // class), so only those of existing classes are compared.
  for (const ClassOverride& change : device.schedule.overrides.items())
    if (classIDs.contains(lower(change.classID)))
      view.overrides.push_back(lower(change.classID) + " " + change.date + " " + change.kind);
  for (const CalendarEvent& event : device.schedule.overrides.events())
    view.events.push_back(lower(event.id) + " " + event.title + " " + event.date);
  for (const DayOffRange& range : device.schedule.overrides.ranges())
    view.ranges.push_back(lower(range.id) + " " + range.start + " " + range.end + " " + range.label);
  const Term& term = device.schedule.overrides.term();
  // An unset end of the term becomes "-", so a missing date and a lost one compare like any other
  // text.
  view.term = term.start.value_or("-") + " " + term.end.value_or("-");
  for (const Exam& exam : device.exams.items())
    view.exams.push_back(lower(exam.id) + " " + exam.subject + " " + exam.date + " " + exam.room);
  // Two devices may hold the same items in another order. Each line starts with an id, so sorting
  // puts them in one common order.
  for (std::vector<std::string>* list : {&view.classes, &view.overrides, &view.events, &view.ranges, &view.exams})
    std::sort(list->begin(), list->end());
  return view;
}

// The one added at the end is the term: two classes and one exam make four items.
std::size_t itemCount(const PlannerView& view) {
  return view.classes.size() + view.overrides.size() + view.events.size() + view.ranges.size() + view.exams.size() + 1;
}

// How many of `wanted`'s lines `shown` has: one list's lines are distinct, so a line is there or lost.
std::size_t arrivedOf(const std::vector<std::string>& wanted, const std::vector<std::string>& shown) {
  return static_cast<std::size_t>(std::count_if(wanted.begin(), wanted.end(), [&](const std::string& line) {
    return std::find(shown.begin(), shown.end(), line) != shown.end();
  }));
}

// The student's hundred edits: classes, single-day changes, events, days off, the term
// and exams, each the way its screen makes it.
class RandomEditor {
public:
  // The seed fixes the random numbers, but the ids still come from makeUUID and differ from run to
  // run.
  explicit RandomEditor(unsigned seed) : random(seed) {}

  // Makes one random edit, or none when the chosen kind has nothing to work on, such as a day
  // change without classes. The stores' current contents steer the choice, so the same numbers
  // lead to other edits on another planner.
  void edit(AppModel& device) {
    const int kind = pick(0, 9);
    auto& classes = device.schedule.classes();
    // A day from the test's today up to twenty days later.
    const std::string day = dayFormatter().format(Calendar::current().addingDays(pick(0, 20), appModelTestNow));
    switch (kind) {
      case 0:
      case 1: {
        // Kind 0 makes a new class; kind 1 changes an existing one, or makes one when there is
        // none. The empty id marks the new one, so a changed class keeps its id and subject.
        ClassItem item = classes.empty() || kind == 0 ? ClassItem{} : classes[pick(0, classes.size() - 1)];
        if (item.id.empty()) {
          item.id = makeUUID();
          item.subject = "Subject " + std::to_string(++made);
          item.type = "Lecture";
        }
        // A weekday from 1 to 5. The start is 08:00 or 09:00 and the end lies between 10:30 and
        // 12:30, so a class always ends after it starts.
        item.day = pick(1, 5);
        item.start = "0" + std::to_string(pick(8, 9)) + ":00";
        item.end = "1" + std::to_string(pick(0, 2)) + ":30";
        item.room = "R" + std::to_string(pick(1, 99));
        device.schedule.upsert(item);
        return;
      }
      case 2:
        // The last class is kept, so the later kinds that need a class do not run dry.
        if (classes.size() > 1) device.schedule.remove(classes[pick(0, classes.size() - 1)].id);
        return;
      case 3:
        if (classes.empty()) return;
        // One time in three the change is taken away, whether or not that class has one on this
        // day; otherwise it is set. The day came from the same formatter, so parsing it back gives
        // a value.
        if (pick(0, 2) == 0)
          device.schedule.overrides.removeOverride(classes[pick(0, classes.size() - 1)].id, *dayFormatter().parse(day));
        else
          device.schedule.overrides.setOverride(classes[pick(0, classes.size() - 1)].id, *dayFormatter().parse(day),
                                                pick(0, 1) ? "skipped" : "cancelled");
        return;
      case 4: {
        const auto& events = device.schedule.overrides.events();
        // With events present, one edit in three deletes one. Of the others, about half make a new
        // event and half rewrite an existing one under its id.
        if (!events.empty() && pick(0, 2) == 0) {
          device.schedule.overrides.removeEvent(events[pick(0, events.size() - 1)].id);
          return;
        }
        CalendarEvent event = events.empty() || pick(0, 1) ? CalendarEvent{} : events[pick(0, events.size() - 1)];
        if (event.id.empty()) event.id = makeUUID();
        event.title = "Event " + std::to_string(++made);
        event.date = day;
        event.start = "14:00";
        event.end = "15:00";
        device.schedule.overrides.upsertEvent(event);
        return;
      }
      case 5: {
        const auto& ranges = device.schedule.overrides.ranges();
        if (!ranges.empty() && pick(0, 2) == 0) {
          device.schedule.overrides.removeRange(ranges[pick(0, ranges.size() - 1)].id);
          return;
        }
        // A day off is added or removed but never changed, and it spans a single day, since start
        // and end are the same.
        device.schedule.overrides.upsertRange(DayOffRange{makeUUID(), day, day, "Break " + std::to_string(++made)});
        return;
      }
      case 6: {
        const Term term{dayFormatter().format(appModelTestNow), day};
        // Two steps: the term is put into the store, then handed to onTerm, which has to be called
        // explicitly here.
        device.schedule.overrides.setTerm(term);
        device.schedule.overrides.onTerm(term);
        return;
      }
      // Kinds 7, 8 and 9 land here, so about three edits in ten concern exams.
      default: {
        const auto& exams = device.exams.items();
        // One time in four an existing exam is removed; otherwise one is added or moved to another
        // day and hall.
        if (!exams.empty() && pick(0, 3) == 0) {
          device.exams.remove({exams[pick(0, exams.size() - 1)].id});
          return;
        }
        Exam exam = exams.empty() || pick(0, 1) ? Exam{} : exams[pick(0, exams.size() - 1)];
        if (exam.id.empty()) {
          exam.id = makeUUID();
          exam.subject = "Exam " + std::to_string(++made);
          exam.start = "09:00";
        }
        exam.date = day;
        exam.room = "Hall " + std::to_string(pick(1, 9));
        device.exams.upsert(exam);
        return;
      }
    }
  }

private:
  // Both ends are included, so an index is picked up to size() - 1. The list must not be empty:
  // for size 0 that bound wraps round to the largest number.
  template <class Number>
  Number pick(Number first, Number last) {
    return std::uniform_int_distribution<Number>(first, last)(random);
  }
  int pick(int first, int last) { return pick<int>(first, last); }
  // Takes the calls whose upper bound is a size, so list positions need no cast at the call.
  std::size_t pick(int first, std::size_t last) { return pick<std::size_t>(static_cast<std::size_t>(first), last); }

  std::mt19937 random;
  // Counts up across kinds, which gives each new subject, title or label its own number.
  int made = 0;
};

// Runs the app model against one backend that the tests of the suite share. Each test puts its own
// proxy between the device and that backend, so cutting the network for a device leaves the
// backend running.
class OfflineWritesTest : public AppModelTest {
protected:
  // The limit on sign-in requests is set high, so signing in several times in a row does not run
  // into it.
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  // A random address gives each test new accounts, so rows left by another test do not count in
  // its figures.
  static std::string newAddress() { return "offline" + std::to_string(std::random_device{}()) + "@uni.example"; }

  // A device of this test's home (or `home`) behind `proxy`; `device` names its own session item.
  std::shared_ptr<AppModel> deviceOn(const LoopbackProxy& proxy, const std::string& device = "",
                                     std::optional<std::filesystem::path> home = std::nullopt) {
    AppModelSettings settings =
        settingsFor("http://127.0.0.1:" + std::to_string(proxy.port()), Backend::publishableKey());
    // Gives a second device its own place for the session; under the same account name it would
    // find the first one's.
    if (!device.empty()) settings.backend->sessionItem.account += "-" + device;
    if (home) settings.home = *home;
    return createModel(std::move(settings));
  }

  // The code is read from the backend instead of a mailbox. The proxy has to be passing traffic,
  // and the owner is set before the session is marked as present. A failed assertion ends just
  // this helper, not the test that called it.
  static void signIn(AppModel& device, const std::string& address) {
    runTask(device.auth.sendCode(address));
    runTask(device.auth.verifyCode(backend->latestCodeFor(address), address));
    device.onboarding.setOwner(*device.signedInAccount());
    device.onboarding.setSession(true);
    ASSERT_TRUE(device.isSignedIn());
  }

  // The app quit and started again on the same home and keychain: nothing of the old
  // process is left when the new one reads the device's storage.
  std::shared_ptr<AppModel> restart(std::shared_ptr<AppModel>& device, const LoopbackProxy& proxy) {
    // Watches the old model without keeping it alive. Running tasks may hold it beyond the reset,
    // so the main queue is turned until they let go; a caller that keeps another pointer to it
    // would make this fail.
    const std::weak_ptr<AppModel> old = device;
    device.reset();
    EXPECT_TRUE(turnMainQueueUntil([&] { return old.expired(); })) << "the old app still runs";
    // No device name or home is passed, so the new app finds the storage and session of the old
    // one.
    std::shared_ptr<AppModel> started = deviceOn(proxy);
    const Task bootstrap = Task::start(started->bootstrapSession());
    runAlongRealTimeUntil([&] { return bootstrap.isFinished(); }, 0.5, std::chrono::seconds(60),
                          [] { return "the start-up did not end"; });
    return started;
  }

  // Needs a signed-in account, because the optional is dereferenced without a check.
  std::size_t pendingOf(AppModel& device) { return device.outbox.entries(*device.signedInAccount()).size(); }

  // Counts rows in the database itself, without going through a device or the proxy, so it works
  // while the network is cut. The table name is pasted into the statement, since a parameter
  // cannot stand for one; the user is bound as a parameter.
  static std::int64_t rowCount(const std::string& table, const std::string& user) {
    return std::stoll(*backend->sql("select count(*)::text from public." + table + " where user_id = $1::uuid", {user})
                           .front()
                           .front());
  }

  static inline Backend* backend = nullptr;
};

TEST_F(OfflineWritesTest, AHundredEditsMadeOfflineAcrossRestartsAllArriveOnceAndASecondDeviceShowsTheSame) {
  LoopbackProxy proxy(backend->port());
  std::shared_ptr<AppModel> device = deviceOn(proxy);
  const std::string address = newAddress();
  signIn(*device, address);
  const std::string user = lower(*device->signedInAccount());
  // Cut only after signing in, which needs the backend. From here on each edit has to wait on the
  // device.
  proxy.cut();

  // Lives outside the app, so its random sequence and its numbering go on across the restarts.
  RandomEditor editor(20250310);
  constexpr int edits = 100;
  for (int made = 1; made <= edits; ++made) {
    editor.edit(*device);
    // Lets the work that the edit queued run before the next edit or a restart.
    MainQueue::shared().runReady();
    // Restarts after edits 25, 50 and 75 but not after 100, so the last stretch of edits is still
    // waiting in a running app when the network returns.
    if (made % 25 == 0 && made < edits) {
      const PlannerView before = viewOf(*device);
      device = restart(device, proxy);
      ASSERT_EQ(viewOf(*device), before) << "a restart after edit " << made << " changed what the device shows";
    }
  }
  // The reference for everything that follows: the device after sending and the second device must
  // both show exactly this.
  const PlannerView made = viewOf(*device);
  // Without waiting changes the loop below would end at once and prove nothing.
  ASSERT_GT(pendingOf(*device), 0u);
  EXPECT_EQ(rowCount("classes", user), 0) << "nothing went up while offline";

  // The network is back: the queues' next tries find it.
  proxy.restore();
  // An empty outbox is the sign that everything was sent; the wait fails after two minutes and
  // says how many changes are left.
  runAlongRealTimeUntil([&] { return pendingOf(*device) == 0; }, 1.0, std::chrono::seconds(120),
                        [&] { return std::to_string(pendingOf(*device)) + " changes still wait"; });
  EXPECT_EQ(viewOf(*device), made) << "sending changed what the device shows";

  // With its own home and session item the second device starts empty, so what it shows after the
  // pulls came from the backend.
  TemporaryContainer secondHome;
  std::shared_ptr<AppModel> second = deviceOn(proxy, "second", secondHome.path());
  signIn(*second, address);
  runTask(second->pullSchedule());
  runTask(second->pullExams());
  const PlannerView shown = viewOf(*second);

  // The term counts as one item, matching the one that itemCount adds.
  std::size_t arrived = (shown.term == made.term ? 1 : 0);
  for (const auto& [wanted, got] :
       std::vector<std::pair<const std::vector<std::string>*, const std::vector<std::string>*>>{
           {&made.classes, &shown.classes},
           {&made.overrides, &shown.overrides},
           {&made.events, &shown.events},
           {&made.ranges, &shown.ranges},
           {&made.exams, &shown.exams}})
    arrived += arrivedOf(*wanted, *got);
  // Day changes are not counted, because those of deleted classes may remain on the backend; the
  // term is left out as well.
  const std::int64_t rows = rowCount("classes", user) + rowCount("calendar_events", user) +
                            rowCount("day_off_ranges", user) + rowCount("exams", user);
  const auto expectedRows =
      static_cast<std::int64_t>(made.classes.size() + made.events.size() + made.ranges.size() + made.exams.size());
  // Printed before the checks, so the figures are there when they fail. The number arrived cannot
  // exceed the number expected, so the unsigned subtraction does not wrap.
  std::cout << "offline edits: " << edits << " made, " << itemCount(made) << " items expected, " << arrived
            << " arrived, " << itemCount(made) - arrived << " lost, " << rows - expectedRows << " duplicated\n";
  EXPECT_EQ(shown, made) << "the second device shows another planner";
  // The views compare what is shown, while this compares what is stored: more rows than expected
  // mean a repeat or a missed deletion, fewer mean a loss.
  EXPECT_EQ(rows, expectedRows) << "a row is duplicated or left over";
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// Two accounts take turns on one device. The first one's offline changes must stay out of the
// second account and still go up once their owner is back.
TEST_F(OfflineWritesTest, AnAccountsWaitingChangesNeverReachAnotherAndGoUpWhenItComesBack) {
  LoopbackProxy proxy(backend->port());
  std::shared_ptr<AppModel> device = deviceOn(proxy);
  const std::string first = newAddress();
  signIn(*device, first);
  const std::string firstUser = lower(*device->signedInAccount());
  proxy.cut();
  ClassItem maths;
  maths.id = makeUUID();
  maths.subject = "Maths";
  maths.day = 1;
  maths.start = "10:00";
  maths.end = "11:30";
  maths.room = "A1";
  device->schedule.upsert(maths);
  // The same class is now also the whole of a replacing import, so two waiting changes concern one
  // id.
  device->schedule.importClasses({maths}, ImportMode::replace);
  Exam physics;
  physics.id = makeUUID();
  physics.subject = "Physics";
  physics.date = "2025-06-02";
  physics.start = "09:00";
  device->exams.upsert(physics);
  // Signed out while still offline, so the three changes cannot have been sent before the account
  // leaves.
  device->signOut();
  proxy.restore();

  // Another student signs in on the same device; the first one's changes wait with them.
  const std::string second = newAddress();
  // The steps of signIn are written out here, because restoreAccount has to run between verifying
  // the code and setting the session.
  runTask(device->auth.sendCode(second));
  runTask(device->auth.verifyCode(backend->latestCodeFor(second), second));
  // The second account is new and has no planner of its own, so its restore ends as incomplete.
  ASSERT_EQ(runTask(device->restoreAccount()).outcome, AccountRestore::Outcome::incomplete);
  device->onboarding.setSession(true);
  const std::string secondUser = lower(*device->signedInAccount());
  runTask(device->startLiveSync());
  // Waits until there is no queue or it has finished. Counting rows earlier could find none just
  // because nothing had been sent yet.
  runAlongRealTimeUntil(
      [&] { return !AppModelProbe::scheduleQueue(*device) || AppModelProbe::scheduleQueue(*device).isFinished(); }, 1.0,
      std::chrono::seconds(30), [] { return "the second account's queue did not end"; });
  for (const char* table : {"classes", "exams"})
    EXPECT_EQ(rowCount(table, secondUser), 0) << "a change of the first account reached the second's " << table;
  EXPECT_TRUE(device->schedule.classes().empty()) << "the first account's timetable is not shown to the second";
  // All three are still there: the class, the import and the exam. The outbox is asked with the
  // account id in upper case, the database with it in lower case.
  EXPECT_EQ(device->outbox.entries(text::uppercased(firstUser)).size(), 3u);

  // The first student comes back: what they changed offline is shown and goes up.
  device->signOut();
  // The sign-out goes on after the call returns; the next sign-in waits for its end so that the
  // two do not overlap.
  runMainQueueUntil([&] { return !device->isSigningOut(); });
  runTask(device->auth.sendCode(first));
  runTask(device->auth.verifyCode(backend->latestCodeFor(first), first));
  runTask(device->restoreAccount());
  device->onboarding.setSession(true);
  // Checked before startLiveSync is called, so the first student sees the offline edits without
  // waiting for the live sync.
  EXPECT_EQ(device->schedule.classes().size(), 1u);
  EXPECT_EQ(device->exams.items().size(), 1u);
  runTask(device->startLiveSync());
  runAlongRealTimeUntil([&] { return device->outbox.entries(text::uppercased(firstUser)).empty(); }, 1.0,
                        std::chrono::seconds(30), [] { return "the first account's changes did not go up"; });
  // One row, although both an upsert and an import carried this class: the shared id must not lead
  // to a second one.
  EXPECT_EQ(rowCount("classes", firstUser), 1);
  EXPECT_EQ(rowCount("exams", firstUser), 1);
}

}  // namespace
}  // namespace quorvel
