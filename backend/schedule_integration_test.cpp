// The schedule tables, the timetable replacement, the plan download, the exams and the
// schedule channel against the real gateway and database: row formats both ways, what
// is never sent, and that one user's rows stay out of another's reads, writes and channel.
#include <gtest/gtest.h>

#include <random>

#include "backend/profile_records.h"
#include "backend/row_fields.h"
#include "backend/schedule_channel.h"
#include "backend/schedule_rows.h"
#include "backend/testing/backend_test_environment.h"
#include "model/calendar_event.h"
#include "model/class_item.h"
#include "model/class_override.h"
#include "model/day_off_range.h"
#include "model/exam.h"
#include "model/term.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Ids in lower case let the tests check that what comes back has the platform's form, whatever was
// sent.
std::string lowerUUID() { return lowercased(makeUUID()); }

// Fields not set here keep the defaults of ClassItem, which the round trip below relies on when it
// checks them.
ClassItem lesson(std::string id, int day, std::string start, std::string end, std::string subject = "Maths") {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.day = day;
  item.start = std::move(start);
  item.end = std::move(end);
  item.room = "A1";
  item.type = "Lecture";
  return item;
}

// A skipped class on 2025-05-05.
ClassOverride skippedDay(std::string classID) {
  return {makeUUID(), std::move(classID), "2025-05-05", "skipped", std::nullopt, std::nullopt, std::nullopt};
}

// Has a start but no end; tests that need another combination change the copy they get.
Exam exam(std::string date, std::string subject = "Physics") {
  Exam item;
  item.id = makeUUID();
  item.subject = std::move(subject);
  item.date = std::move(date);
  item.start = "09:00";
  return item;
}

// Runs the tests against one backend shared by the suite. They stay apart by signing in users of
// their own, not by clearing tables, so expected row counts hold per user.
class ScheduleIntegrationTest : public BackendTest {
protected:
  // The high limit keeps the suite's many sign-ins from being refused for coming too fast.
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  // Signs in the way a user does: asks for a code, then reads that code from the backend. Calling
  // it twice with one address gives two sessions of the same user, which the two-device test
  // needs.
  std::unique_ptr<AuthService> signIn(const std::string& address) {
    auto auth = std::make_unique<AuthService>(
        configurationFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey()));
    runTask(auth->sendCode(address));
    // Must follow `sendCode`, since it is the latest code for this address that is looked up.
    runTask(auth->verifyCode(backend->latestCodeFor(address), address));
    return auth;
  }

  std::unique_ptr<AuthService> newUser() {
    // The random number keeps addresses of different tests apart, as they share one database.
    return signIn("plan" + std::to_string(std::random_device{}()) + "@uni.example");
  }

  std::string userID(AuthService& auth) { return lowercased(*auth.userID().get()); }

  // A row as the database holds it, for the formats the app never reads itself.
  std::optional<std::string> stored(const std::string& column, const std::string& table, const std::string& id) {
    // Column and table are pasted into the statement, so they must be names written in the tests;
    // the id goes in as a parameter. The cast to text shows the value as the database formats it.
    const auto rows = backend->sql("select " + column + "::text from public." + table + " where id = $1::uuid", {id});
    // A missing row and a null column both come back as none, so a test for null relies on the row
    // being there.
    if (rows.empty()) return std::nullopt;
    return rows.front().front();
  }

  // Static because the suite's set-up and tear-down are; the tests borrow it and the tear-down
  // deletes it.
  static inline Backend* backend = nullptr;
};

TEST_F(ScheduleIntegrationTest, ClassesComeBackByDayThenStart) {
  auto auth = newUser();
  // Sent out of order on purpose. Wednesday's class has the earliest start, so sorting by start
  // alone would put it first, and keeping the order sent would too.
  const ClassItem wednesdayEarly = lesson(makeUUID(), 2, "08:00", "09:00");
  const ClassItem mondayLate = lesson(makeUUID(), 0, "10:00", "11:00");
  const ClassItem mondayEarly = lesson(makeUUID(), 0, "09:00", "10:00");
  runTask(auth->upsertClasses({wednesdayEarly, mondayLate, mondayEarly}));

  std::vector<std::string> order;
  for (const ClassItem& item : runTask(auth->fetchClasses())) order.push_back(item.id);
  EXPECT_EQ(order, (std::vector<std::string>{platformUUIDText(mondayEarly.id), platformUUIDText(mondayLate.id),
                                             platformUUIDText(wednesdayEarly.id)}));
}

TEST_F(ScheduleIntegrationTest, ClassesRoundTripInTheirRowFormat) {
  auto auth = newUser();
  // `late` fills the optional fields and `early` leaves them alone, so one upload covers both
  // written values and defaults.
  ClassItem late = lesson(makeUUID(), 2, "14:00", "15:30", "Art");
  late.color = SubjectColor::rose;
  late.scanID = makeUUID();
  late.source = "scan";
  late.reminderLeads = std::vector<std::int64_t>{10, 60, 3000000000};  // leads are 64-bit, larger ones included
  late.customHex = "#AABBCC";
  late.skipByDefault = true;
  late.teacher = "Dr. Ana";
  ClassItem early = lesson(lowerUUID(), 0, "08:15", "09:45");
  // Four classes go in and two are fit to send: one has no UUID, another starts and ends at 10:00.
  const std::vector<ClassItem> sent = {late, lesson("not-a-uuid", 1, "10:00", "11:00"),
                                       lesson(makeUUID(), 1, "10:00", "10:00"), early};
  runTask(auth->upsertClasses(sent));
  // An empty upload must not remove the two rows just written.
  runTask(auth->upsertClasses({}));

  const std::vector<ClassItem> classes = runTask(auth->fetchClasses());
  ASSERT_EQ(classes.size(), 2u) << "the class without a UUID and the one without time are not sent";
  EXPECT_EQ(classes[0].id, platformUUIDText(early.id)) << "read back in upper case, ordered by day";
  EXPECT_EQ(classes[0].start, "08:15");
  EXPECT_EQ(classes[0].end, "09:45");
  EXPECT_EQ(classes[0].source, "manual");
  EXPECT_EQ(classes[0].customHex, std::nullopt);
  EXPECT_EQ(classes[0].scanID, std::nullopt);
  EXPECT_EQ(classes[0].reminderLeads, std::nullopt);
  EXPECT_EQ(classes[0].color, SubjectColor::coral);
  ClassItem expectedLate = late;
  // The id is the one field adjusted; the comparison then covers the rest of the class, with the
  // scan id and the 64-bit lead.
  expectedLate.id = platformUUIDText(late.id);
  EXPECT_EQ(classes[1], expectedLate);
  EXPECT_EQ(stored("start_time", "classes", early.id), "08:15:00") << "the database keeps seconds";
  EXPECT_EQ(stored("scan_id", "classes", late.id), lowercased(*late.scanID));
  EXPECT_TRUE(runTask(auth->hasClasses()));

  // Set by SQL because the app's own type has no such colour. Index 1 is still the Wednesday
  // class, as the day has not changed.
  backend->sql("update public.classes set color = 'purple' where id = $1::uuid", {late.id});
  EXPECT_EQ(runTask(auth->fetchClasses())[1].color, SubjectColor::coral) << "an unknown colour";

  // Must be ignored without throwing, and must leave both rows for the deletes that follow.
  runTask(auth->deleteClass("not-a-uuid"));
  runTask(auth->deleteClass(late.id));
  runTask(auth->deleteClass(early.id));
  EXPECT_FALSE(runTask(auth->hasClasses()));
}

TEST_F(ScheduleIntegrationTest, PlanDataRoundTripsAndDownloadsInOneStep) {
  auto auth = newUser();
  EXPECT_EQ(runTask(auth->fetchPlan()), CalendarDownload{}) << "a user without plan data";
  // No class with this id is uploaded in this test; the overrides are stored all the same.
  const std::string classID = makeUUID();

  const ClassOverride skipped = skippedDay(classID);
  runTask(auth->upsertOverride(skipped));
  EXPECT_EQ(stored("room", "class_overrides", skipped.id), std::nullopt) << "written as null";
  // Same class and date as `skipped` but a new id, so it meets the stored row on class and date
  // and replaces it, id included.
  ClassOverride moved{makeUUID(), classID, "2025-05-05", "modified", "10:00", "11:30", "B2"};
  runTask(auth->upsertOverride(moved));
  // Dropped before sending, so it does not add to the single override expected below.
  runTask(auth->upsertOverride(skippedDay("not-a-uuid")));

  // From 30 May to 1 June is two extra days, stored as a span of 2. The end at 10:00 is earlier on
  // the clock than 18:00, which is allowed across days.
  CalendarEvent twoDays;
  twoDays.id = makeUUID();
  twoDays.date = "2025-05-30";
  twoDays.endDate = "2025-06-01";
  twoDays.title = "Trip";
  twoDays.start = "18:00";
  twoDays.end = "10:00";
  twoDays.color = SubjectColor::amber;
  // From 1 March to 1 April is 31 extra days, one over the limit of 30.
  CalendarEvent tooLong = twoDays;
  tooLong.id = makeUUID();
  tooLong.date = "2025-03-01";
  tooLong.endDate = "2025-04-01";
  // Without an end date the clock decides, and 14:00 to 13:00 is refused.
  CalendarEvent backwards = twoDays;
  backwards.id = makeUUID();
  backwards.endDate = std::nullopt;
  backwards.start = "14:00";
  backwards.end = "13:00";
  // An end date before the event's date does not make it longer than a day. The check falls to the
  // clock, 09:00 before 10:00 passes, and the row is stored with a span of 0.
  CalendarEvent earlierEnd = twoDays;
  earlierEnd.id = makeUUID();
  earlierEnd.date = "2025-06-10";
  earlierEnd.endDate = "2025-06-01";
  earlierEnd.start = "09:00";
  earlierEnd.end = "10:00";
  for (const CalendarEvent& event : {twoDays, tooLong, backwards, earlierEnd}) runTask(auth->upsertEvent(event));
  EXPECT_EQ(stored("span_days", "calendar_events", twoDays.id), "2");
  EXPECT_EQ(stored("span_days", "calendar_events", earlierEnd.id), "0");
  EXPECT_EQ(stored("id", "calendar_events", tooLong.id), std::nullopt) << "31 extra days are not sent";
  EXPECT_EQ(stored("id", "calendar_events", backwards.id), std::nullopt) << "a one-day event ending before it starts";

  // A single day off, with its id in lower case to show that it is read back in the platform's
  // form.
  DayOffRange holiday{lowerUUID(), "2025-12-20", "2025-12-20", "Holiday"};
  runTask(auth->upsertRange(holiday));
  // Ends a day before it starts, so it is not sent and one range remains.
  runTask(auth->upsertRange({makeUUID(), "2025-12-20", "2025-12-19", "Backwards"}));
  // One date is enough for the term to be stored.
  runTask(auth->saveTerm({"2025-09-15", std::nullopt}));

  const CalendarDownload plan = runTask(auth->fetchPlan());
  ASSERT_EQ(plan.overrides.size(), 1u) << "the second change of the class and date replaced the first";
  // The two ids come back differently: the override's own in the platform's form, the class id in
  // lower case.
  EXPECT_EQ(plan.overrides[0], (ClassOverride{platformUUIDText(moved.id), lowercased(classID), "2025-05-05", "modified",
                                              "10:00", "11:30", "B2"}));
  ASSERT_EQ(plan.events.size(), 2u);
  // The plan request asks for no order, so the trip is found by its id and not by its place.
  const CalendarEvent& trip = plan.events[0].id == platformUUIDText(twoDays.id) ? plan.events[0] : plan.events[1];
  EXPECT_EQ(trip.endDate, "2025-06-01") << "the span read back as an end date";
  EXPECT_EQ(trip.start, "18:00");
  EXPECT_EQ(trip.color, SubjectColor::amber);
  EXPECT_EQ(plan.ranges, std::vector<DayOffRange>{
                             (DayOffRange{platformUUIDText(holiday.id), "2025-12-20", "2025-12-20", "Holiday"})});
  EXPECT_EQ(plan.term, (Term{"2025-09-15", std::nullopt}));

  runTask(auth->deleteOverride(classID, "2025-05-05"));
  runTask(auth->deleteEvent(twoDays.id));
  runTask(auth->deleteRange(holiday.id));
  // A default term has neither date, which turns the save into a delete.
  runTask(auth->saveTerm({}));
  const CalendarDownload emptied = runTask(auth->fetchPlan());
  EXPECT_TRUE(emptied.overrides.empty());
  // `earlierEnd` was not deleted and is the event left over.
  EXPECT_EQ(emptied.events.size(), 1u);
  EXPECT_TRUE(emptied.ranges.empty());
  EXPECT_EQ(emptied.term, Term{}) << "both dates absent delete the term row";
}

TEST_F(ScheduleIntegrationTest, ExamsRoundTripInBatches) {
  auto auth = newUser();
  std::vector<Exam> exams;
  // Even indexes fall on the 10th and odd ones on the 20th, giving 76 and 75 exams, both later
  // than the graded one on the 5th.
  for (int index = 0; index < 151; ++index) exams.push_back(exam("2026-01-" + std::string(index % 2 ? "20" : "10")));
  Exam graded = exam("2026-01-05", "Chemistry");
  // Spaces and the line break around the grade are trimmed, then ten characters are kept: "17.5
  // out o".
  graded.grade = "  17.5 out of twenty \n";
  graded.status = Exam::Status::pending;
  graded.scanID = makeUUID();
  graded.source = "scan";
  graded.end = "11:00";
  graded.flagReason = "not stored";
  // A negative lead far outside 32 bits must survive the round trip unchanged.
  graded.reminderLeads = std::vector<std::int64_t>{1440, -9000000000};
  exams.push_back(graded);
  // The three exams from here on are not uploadable: an end without a start, a blank subject, and
  // a date that is none. That leaves 151 plus the graded one, 152.
  Exam endWithoutStart = exam("2026-01-06");
  endWithoutStart.start = std::nullopt;
  endWithoutStart.end = "10:00";
  Exam blank = exam("2026-01-06", "   ");
  Exam undated = exam("someday");
  exams.insert(exams.end(), {endWithoutStart, blank, undated});
  runTask(auth->upsertExams(exams));

  const std::vector<Exam> fetched = runTask(auth->fetchExams());
  ASSERT_EQ(fetched.size(), 152u) << "all uploadable exams, over two batches";
  const Exam& first = fetched.front();
  EXPECT_EQ(first.id, lowercased(graded.id)) << "ordered by date, ids in lower case";
  EXPECT_EQ(first.grade, "17.5 out o");
  EXPECT_EQ(first.status, Exam::Status::pending);
  EXPECT_EQ(first.scanID, lowercased(*graded.scanID));
  EXPECT_EQ(first.start, "09:00");
  EXPECT_EQ(first.end, "11:00");
  EXPECT_EQ(first.flagReason, "");
  EXPECT_EQ(first.reminderLeads, graded.reminderLeads);
  EXPECT_EQ(first.source, "scan");
  // Index 1 is one of the plain exams of the 10th, which shows the defaults next to the graded
  // exam's values.
  EXPECT_EQ(fetched[1].source, "manual");
  EXPECT_EQ(fetched[1].end, std::nullopt);
  EXPECT_EQ(stored("grade", "exams", exams[0].id), std::nullopt) << "no grade is written as null";

  // Written past the app, which has no such status. The date is untouched, so the graded exam
  // stays in front.
  backend->sql("update public.exams set status = 'whatever' where id = $1::uuid", {graded.id});
  EXPECT_EQ(runTask(auth->fetchExams()).front().status, Exam::Status::accepted);

  // A list without a single usable id must pass without an error and delete nothing.
  runTask(auth->deleteExams({"not-a-uuid"}));
  // The bad id does not hold up the other two: 152 less 2 leaves 150.
  runTask(auth->deleteExams({graded.id, exams[0].id, "not-a-uuid"}));
  EXPECT_EQ(runTask(auth->fetchExams()).size(), 150u);
}

TEST_F(ScheduleIntegrationTest, SignedOutWritesSendNothingOrRefuse) {
  auto auth = std::make_unique<AuthService>(
      configurationFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey()));
  // Takes a callable so that the operation is both created and run inside the try block. Just the
  // not-signed-in error counts as a refusal; a call that succeeds gives false, and another kind of
  // exception fails the test.
  const auto refusesSignedOut = [](auto call) {
    try {
      runTask(call());
    } catch (const BackendError& error) {
      return error.which == BackendErrorCase::notSignedIn;
    }
    return false;
  };
  EXPECT_TRUE(refusesSignedOut([&] { return auth->upsertClasses({lesson(makeUUID(), 0, "08:00", "09:00")}); }));
  // Refused even with an empty list, since the user is checked before the payload is looked at.
  EXPECT_TRUE(refusesSignedOut([&] { return auth->replaceSchedule({}); }));
  EXPECT_TRUE(refusesSignedOut([&] { return auth->saveTerm({"2025-09-01", std::nullopt}); }));
  EXPECT_TRUE(refusesSignedOut([&] { return auth->upsertExams({exam("2026-01-01")}); }));
  EXPECT_TRUE(refusesSignedOut([&] { return auth->fetchPlan(); }));
  EXPECT_TRUE(refusesSignedOut([&] { return auth->fetchExams(); }));
  const std::string id = makeUUID();
  // These two writes return quietly when signed out, so the proof is that no row exists.
  runTask(auth->upsertOverride(skippedDay(id)));
  runTask(auth->upsertRange({id, "2025-12-20", "2025-12-21", "Holiday"}));
  // Asked of the database directly, because a signed-out service refuses to fetch.
  EXPECT_TRUE(backend->sql("select 1 from public.class_overrides where class_id = $1::uuid", {id}).empty());
  EXPECT_TRUE(backend->sql("select 1 from public.day_off_ranges where id = $1::uuid", {id}).empty());
}

// Counts the changes the schedule channel reports, in a task of its own. A second
// channel joined on the same connection after it answers only once the service has
// handled the schedule channel's join, so every write from then on is reported.
struct ScheduleWatcher {
  explicit ScheduleWatcher(AuthService& auth)
      : channelsBefore(auth.client().realtime().channelCount()),
        changes(std::make_shared<int>(0)),
        task(Task::start(runScheduleChannel(auth.client(), [count = changes] { ++*count; }))) {
    // The service answers one connection's joins in the order they come, and the client
    // joins its channels in the order they were made: the probe's answer says the schedule's
    // channel is joined only when the probe is made after it, once the task has started.
    runMainQueueUntil([&] { return auth.client().realtime().channelCount() > channelsBefore; });
    // Made after the wait above, which ends when the schedule's channel has been added to the
    // count. Made earlier, its answer would prove nothing about the schedule's join.
    RealtimeChannel probe = auth.client().realtime().channel("probe-" + makeUUID());
    probe.onPostgresChange({"*", "public", "classes", ""});
    runTask(probe.subscribe());
  }
  // Stopping twice is harmless: the second call cancels a finished task and its wait ends at once.
  // Tests may therefore stop early and still leave this to run.
  ~ScheduleWatcher() { stop(); }
  void stop() {
    task.cancel();
    // Cancelling is just a request; the queue has to run until the task has removed its channel
    // and ended.
    runMainQueueUntil([&] { return task.isFinished(); });
  }
  // Declared before `task` because members are initialised in this order: the count must be taken
  // before the channel exists, and the task's callback copies `changes`.
  size_t channelsBefore;
  std::shared_ptr<int> changes;
  Task task;
};

// Waits until `watcher` has counted `count` changes; a change of one's own written last
// arrives after everything the service delivered before it.
void waitForChanges(const ScheduleWatcher& watcher, int count) {
  // Returns at the first moment the count is reached or passed, so a test that allows no extra
  // change must compare the exact number afterwards.
  runMainQueueUntil([&] { return *watcher.changes >= count; });
}

TEST_F(ScheduleIntegrationTest, ReplacementReachesTheOtherDeviceAndSparesOtherUsers) {
  const std::string address = "devices" + std::to_string(std::random_device{}()) + "@uni.example";
  auto phone = signIn(address);
  // A second session of the same user, standing for another device.
  auto laptop = signIn(address);
  auto stranger = newUser();
  ASSERT_EQ(*phone->userID().get(), *laptop->userID().get());

  const ClassItem kept = lesson(makeUUID(), 0, "08:00", "09:00", "Kept");
  const ClassItem dropped = lesson(makeUUID(), 1, "08:00", "09:00", "Dropped");
  const ClassItem strangers = lesson(makeUUID(), 2, "08:00", "09:00", "Theirs");
  // Written before the watchers start, so these rows do not enter their counts.
  runTask(phone->upsertClasses({kept, dropped}));
  runTask(stranger->upsertClasses({strangers}));

  ScheduleWatcher laptopWatch(*laptop);
  ScheduleWatcher strangerWatch(*stranger);
  // One write per user gives each watcher a known starting count of 1.
  runTask(laptop->saveTerm({"2025-09-01", std::nullopt}));
  runTask(stranger->saveTerm({"2025-09-01", std::nullopt}));
  waitForChanges(laptopWatch, 1);
  waitForChanges(strangerWatch, 1);

  ClassItem changed = kept;
  changed.room = "Z9";
  const ClassItem added = lesson(makeUUID(), 3, "12:00", "13:00", "Added");
  // `changed` updates the kept class, `added` is new, "Dropped" is missing and so deleted, and the
  // class without a UUID is filtered out. With the term before it, the laptop's count comes to 4.
  runTask(phone->replaceSchedule({changed, added, lesson("not-a-uuid", 4, "08:00", "09:00")}));
  // One delete, one update, one insert: each reaches the other device like a single write.
  waitForChanges(laptopWatch, 4);

  std::vector<ClassItem> laptopClasses = runTask(laptop->fetchClasses());
  ASSERT_EQ(laptopClasses.size(), 2u);
  EXPECT_EQ(laptopClasses[0].id, platformUUIDText(changed.id));
  EXPECT_EQ(laptopClasses[0].room, "Z9");
  EXPECT_EQ(laptopClasses[1].id, platformUUIDText(added.id));

  // Nothing of the phone's reached the stranger: their own next change is the second they see.
  runTask(stranger->saveTerm({"2025-09-02", std::nullopt}));
  // The stranger's own write serves as a marker: a leaked change from the phone would have arrived
  // before it and pushed the count past 2.
  waitForChanges(strangerWatch, 2);
  EXPECT_EQ(*strangerWatch.changes, 2);
  const std::vector<ClassItem> theirs = runTask(stranger->fetchClasses());
  ASSERT_EQ(theirs.size(), 1u) << "the replacement left another user's timetable alone";
  EXPECT_EQ(theirs[0].id, platformUUIDText(strangers.id));

  // The stranger can neither see, delete nor take over the phone's rows.
  runTask(stranger->deleteClass(added.id));
  // The id belongs to a row of another user, so the call is refused, and the counts below show
  // that neither timetable changed.
  EXPECT_THROW(runTask(stranger->replaceSchedule({changed})), RestError) << "another user's class id";
  // An override for a class nobody has stored is accepted in the plan test; this one is refused
  // because the class is another user's.
  EXPECT_THROW(runTask(stranger->upsertOverride(skippedDay(changed.id))), RestError);
  EXPECT_EQ(runTask(phone->fetchClasses()).size(), 2u);
  EXPECT_EQ(runTask(stranger->fetchClasses()).size(), 1u);

  // An empty replacement empties the timetable, and the channel says so.
  const int before = *laptopWatch.changes;
  // Two classes are left at this point, so clearing them brings two more changes.
  runTask(laptop->replaceSchedule({}));
  waitForChanges(laptopWatch, before + 2);
  EXPECT_FALSE(runTask(phone->hasClasses()));
  EXPECT_TRUE(runTask(stranger->hasClasses()));

  // Stopped by hand, ahead of the destructor, so that the channel count can be checked while the
  // laptop's client still exists.
  laptopWatch.stop();
  EXPECT_EQ(laptop->client().realtime().channelCount(), 0u) << "the channel goes with its task";
}

TEST_F(ScheduleIntegrationTest, TheChannelReportsEveryPlannerTableButNoOther) {
  auto auth = newUser();
  ScheduleWatcher watch(*auth);
  // The term is the first of the six tables and brings the count to 1; the five writes below cover
  // the others and bring it to 6.
  runTask(auth->saveTerm({"2025-09-01", std::nullopt}));
  waitForChanges(watch, 1);

  const std::string classID = makeUUID();
  // Must come before the override, so that the override names a class this user has stored.
  runTask(auth->upsertClasses({lesson(classID, 0, "08:00", "09:00")}));
  runTask(auth->upsertOverride(skippedDay(classID)));
  CalendarEvent event;
  event.id = makeUUID();
  event.date = "2025-05-05";
  event.title = "Party";
  event.start = "20:00";
  event.end = "23:00";
  runTask(auth->upsertEvent(event));
  runTask(auth->upsertRange({makeUUID(), "2025-12-20", "2025-12-24", "Holiday"}));
  runTask(auth->upsertExams({exam("2026-01-01")}));
  waitForChanges(watch, 6);

  ProfileUpdate update;
  update.name = "Someone else";
  update.accent = "coral";
  update.reminderLead = "10";
  runTask(auth->updateProfile(update));
  // Deleting the term comes after the profile change and is the seventh report. Had the profile
  // been reported too, it would have been counted first and made the total 8.
  runTask(auth->saveTerm({}));
  waitForChanges(watch, 7);
  EXPECT_EQ(*watch.changes, 7) << "the profile change was not reported";
}

TEST_F(ScheduleIntegrationTest, ARefusedChannelWaitsQuietlyUntilCancelled) {
  // Has no session, which is why its channel is refused; `writer` is signed in and makes a change
  // that could have been reported.
  auto signedOut = std::make_unique<AuthService>(
      configurationFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey()));
  auto writer = newUser();
  auto changes = std::make_shared<int>(0);
  Task task = Task::start(runScheduleChannel(signedOut->client(), [changes] { ++*changes; }));
  // Refused like the schedule channel before it on the same connection.
  RealtimeChannel probe = signedOut->client().realtime().channel("probe-" + makeUUID());
  probe.onPostgresChange({"*", "public", "classes", ""});
  // The joins are answered in order, so once the probe is refused the schedule channel has had its
  // answer too, and the checks below do not run too early.
  EXPECT_THROW(runTask(probe.subscribe()), RealtimeError);
  probe.remove();

  runTask(writer->upsertClasses({lesson(makeUUID(), 0, "08:00", "09:00")}));
  EXPECT_FALSE(task.isFinished()) << "a refused subscription leaves the call waiting";
  task.cancel();
  // Even after a refusal, cancelling must end the task and take its channel off the connection.
  runMainQueueUntil([&] { return task.isFinished(); });
  EXPECT_EQ(*changes, 0);
  EXPECT_EQ(signedOut->client().realtime().channelCount(), 0u);
}

}  // namespace
}  // namespace quorvel
