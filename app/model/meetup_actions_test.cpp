// Meetups on the device: the rebuild from the backend's rows with the reminder leads
// and unread counts, the optimistic answer and its rollback, the warning about a class
// or exam at the same time, and the proposal with its request body and outcomes.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "stores/meetup.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using MeetupActionsTest = AppModelTest;

// Upper case, so the tests can see that ids are lowercased on their way into the stores and into
// the send outcome.
constexpr std::string_view meetupID = "9A9A9A9A-0000-4000-8000-000000000001";

// Monday 2025-03-10 at the given time in the test's zone.
Date mondayAt(int hour, int minute) { return *Calendar::current().date(2025, 3, 10, hour, minute); }

// The id is built from the start time, which lets a test name the class later: a class at 10:30 is
// `C-10:30`.
ClassItem mondayClass(std::string subject, std::string start, std::string end) {
  ClassItem item;
  item.id = "C-" + start;
  item.subject = std::move(subject);
  item.day = 0;  // Monday
  item.start = std::move(start);
  item.end = std::move(end);
  return item;
}

Meetup meetupAt(Date start, std::optional<Date> end) {
  Meetup meetup;
  meetup.id = "m-1";
  meetup.startsAt = start;
  meetup.endsAt = end;
  return meetup;
}

// The two exams stay in place for every case while the classes change, so a case with a class must
// name the class, and a case without one can only meet the physics exam, from 15:00 to 16:00.
TEST_F(MeetupActionsTest, AnOverlapIsAStrictIntersectionWithAClassOrAnExamOfTheDay) {
  Exam physics;
  physics.id = "E-1";
  physics.subject = "Physics exam";
  physics.date = "2025-03-10";
  physics.start = "15:00";
  Exam untimed;
  untimed.id = "E-2";
  untimed.subject = "Untimed";
  untimed.date = "2025-03-10";
  // The untimed exam is on the same day as the meetups and must never be the one named.
  model->exams.setItems({untimed, physics});

  struct Case {
    const char* what;
    std::vector<ClassItem> classes;
    Date start;
    std::optional<Date> end;
    std::optional<std::string> overlap;
  };
  // In minutes, a meetup from 10:00 to 11:00 is 600 to 660. A class from 660 only touches it, and
  // one from 630 overlaps. With no end given the same hour is assumed, so a class at 10:59, minute
  // 659, is still caught by one minute.
  const std::vector<Case> cases = {
      {"ends as the class starts",
       {mondayClass("Maths", "11:00", "12:00")},
       mondayAt(10, 0),
       mondayAt(11, 0),
       std::nullopt},
      {"runs into the class", {mondayClass("Maths", "10:30", "12:00")}, mondayAt(10, 0), mondayAt(11, 0), "Maths"},
      {"a class without a subject", {mondayClass("", "10:30", "12:00")}, mondayAt(10, 0), mondayAt(11, 0), "a class"},
      {"an hour when no end is given",
       {mondayClass("Maths", "10:59", "12:00")},
       mondayAt(10, 0),
       std::nullopt,
       "Maths"},
      {"no end past midnight ends the day",
       {mondayClass("Late", "22:00", "23:45")},
       mondayAt(23, 30),
       std::nullopt,
       "Late"},
      {"an exam without an end lasts an hour", {}, mondayAt(15, 59), mondayAt(17, 0), "Physics exam"},
      {"after the exam's hour", {}, mondayAt(16, 0), mondayAt(17, 0), std::nullopt},
  };
  for (const Case& one : cases) {
    // `setClasses` replaces the classes of the case before, so no case sees those of another.
    model->schedule.setClasses(one.classes);
    EXPECT_EQ(model->meetupOverlap(meetupAt(one.start, one.end)), one.overlap) << one.what;
  }

  model->schedule.setClasses({mondayClass("Maths", "10:30", "12:00")});
  // The skip names the class by its id and the Monday by its midnight. The same class at the same
  // time gave an overlap in the table above, so only the skip can account for the empty result.
  model->schedule.overrides.markSkipped("C-10:30", mondayAt(0, 0));
  EXPECT_EQ(model->meetupOverlap(meetupAt(mondayAt(10, 0), mondayAt(11, 0))), std::nullopt) << "a skipped class";
}

// One meetup row to which the user was invited, with the given answer, until 11:00 in Berlin.
std::string meetupRows(const std::string& myStatus, const std::string& startsAt) {
  // `myStatus` is inserted as raw JSON, so callers pass the quotes as part of it, while `startsAt`
  // is placed between quotes here. The invitees cover an unknown status with no blocked field and
  // a known status with one.
  return R"([{"id":")" + std::string(meetupID) +
         R"(","organizer_id":"AAAAAAAA-0000-4000-8000-000000000001","organizer_name":"Ana","place":"Library)"
         R"(","starts_at":")" +
         startsAt +
         R"(","ends_at":"2025-03-10T10:00:00Z","note":"",)"
         R"("created_at":"2025-03-09T10:00:00.5Z","is_mine":false,"my_status":)" +
         myStatus +
         R"(,"invitees":[{"user_id":"BBBBBBBB-0000-4000-8000-000000000002","name":"Ben","status":"maybe"},)"
         R"({"user_id":"CCCCCCCC-0000-4000-8000-000000000003","name":"Cleo","status":"declined","blocked":true}]}])";
}

// Puts every answer the meetup's observers see into `answers`, while the subscriptions live.
std::vector<Subscription> watchAnswers(const AppModel& model, const std::string& id,
                                       std::vector<std::optional<MeetStatus>>& answers) {
  // Reading `items()` inside the scope is what makes the store's changes observable to the
  // callback. The callback holds references to the model, the id and `answers`, so all three must
  // outlive the returned subscriptions, and the meetup must stay in the store because its lookup
  // is dereferenced unchecked.
  TrackingScope scope;
  model.meetups.items();
  scope.end();
  return scope.watch([&model, id, &answers] { answers.push_back(model.meetups.meetup(id)->myStatus); });
}

// One refresh makes three reads in turn: the list, the reminder leads and the unread counts. The
// replies carry upper-case ids, and everything is then looked up under the lowercase one.
TEST_F(MeetupActionsTest, RowsBecomeMeetupsAndTheLeadsAndUnreadCountsFollow) {
  ScriptedService service;
  model = signedInModel(service);
  // Both arguments are ones the conversion cannot use: a status word it does not know, and a start
  // with six fraction digits, which the parser rejects.
  service.reply("/rest/v1/rpc/list_meetups", meetupRows("\"whatever\"", "2025-03-10T09:00:00.123456+00:00"));
  service.reply("/rest/v1/meetup_reminders", R"([{"meetup_id":")" + std::string(meetupID) + R"(","leads":[30,10]}])");
  // Two rows for the same meetup and one row with nothing unread, so the result shows the summing
  // in the refresh and the store dropping the zero.
  service.reply("/rest/v1/rpc/meetup_unread_counts",
                R"([{"meetup_id":")" + std::string(meetupID) + R"(","unread":2},{"meetup_id":")" +
                    std::string(meetupID) +
                    R"(","unread":3},{"meetup_id":"DDDDDDDD-0000-4000-8000-000000000004","unread":0}])");
  runTask(model->refreshMeetups());

  ASSERT_EQ(model->meetups.items().size(), 1u);
  const Meetup& meetup = model->meetups.items().front();
  const std::string id = "9a9a9a9a-0000-4000-8000-000000000001";
  EXPECT_EQ(meetup.id, id);
  EXPECT_EQ(meetup.organizerID, "aaaaaaaa-0000-4000-8000-000000000001");
  EXPECT_EQ(meetup.myStatus, std::nullopt) << "an unknown answer";
  EXPECT_EQ(meetup.startsAt, appModelTestNow) << "six fraction digits are not repaired here: now";
  EXPECT_EQ(meetup.endsAt, Date::fromUnixSeconds(1741600800));
  // The single fraction digit in the row is parsed, unlike the six digits of the start, so half a
  // second is kept.
  EXPECT_EQ(meetup.createdAt, Date::fromUnixSeconds(1741514400.5));
  ASSERT_EQ(meetup.invitees.size(), 2u);
  EXPECT_EQ(meetup.invitees[0].status, MeetStatus::pending) << "an unknown word is still waiting";
  EXPECT_FALSE(meetup.invitees[0].blocked);
  EXPECT_EQ(meetup.invitees[1].status, MeetStatus::declined);
  EXPECT_TRUE(meetup.invitees[1].blocked);
  EXPECT_EQ(model->meetupReminders.leadsForMeetup(id), (std::vector<std::int64_t>{30, 10}));
  EXPECT_EQ(model->chat.unread(), (MeetupChatStore::Counts{{id, 5}})) << "added up, zero left out";

  // A failed list changes nothing and reads nothing else.
  service.reply("/rest/v1/rpc/list_meetups", "{}", 500);
  runTask(model->refreshMeetups());
  EXPECT_EQ(model->meetups.items().size(), 1u);
  // Still the one request from the first refresh, because the failed list ended the second before
  // it got that far.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/meetup_unread_counts"), 1);
}

// Walks one invitation through four replies: a failed call, too late, and then an accepted request
// for a decline and for an acceptance. The list keeps failing meanwhile, so each status seen comes
// from the device alone.
TEST_F(MeetupActionsTest, AnAnswerShowsAtOnceAndAFailureTakesItBackWithItsToast) {
  ScriptedService service;
  model = signedInModel(service);
  service.reply("/rest/v1/rpc/list_meetups", meetupRows("\"pending\"", "2025-03-10T09:00:00.000Z"));
  runTask(model->refreshMeetups());
  const std::string id = "9a9a9a9a-0000-4000-8000-000000000001";
  service.reply("/rest/v1/rpc/list_meetups", "{}", 500);  // so the refresh after the answer keeps the device's copy

  std::vector<std::optional<MeetStatus>> answers;
  // The subscriptions have to be kept in a variable; if they were dropped, `answers` would stay
  // empty.
  const std::vector<Subscription> watching = watchAnswers(*model, id, answers);
  // No reply has been set for `respond_meetup` yet, so this call fails and the answer goes from
  // accepted back to pending.
  runTask(model->answerInvitation(id, Answer::accept));
  EXPECT_EQ(answers, (std::vector<std::optional<MeetStatus>>{MeetStatus::accepted, MeetStatus::pending}))
      << "shown at once, then taken back";
  EXPECT_EQ(model->toast.get()->text, "Could not send your answer. Try again.");
  EXPECT_EQ(service.countTo("/rest/v1/notifications"), 1) << "the feed is read again";

  service.reply("/rest/v1/rpc/respond_meetup", R"({"status":"too_late"})");
  // The meetup runs from 10:00 to 11:00 in Berlin, so this class at 10:30 does overlap. The
  // too-late toast must still win, since the warning is the last branch.
  model->schedule.setClasses({mondayClass("Maths", "10:30", "12:00")});
  runTask(model->answerInvitation(id, Answer::accept));
  EXPECT_EQ(model->toast.get()->text, "This invitation has already started.") << "only the too-late toast";
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/respond_meetup").back(), R"({"p_meetup":")" + id + R"(","p_accept":true})");

  service.reply("/rest/v1/rpc/respond_meetup", R"({"status":"ok"})");
  // Cleared first, because a toast left from the previous answer would make the check after the
  // decline fail.
  model->toast.set(std::nullopt);
  runTask(model->answerInvitation(id, Answer::decline));
  EXPECT_FALSE(model->toast.get()) << "declining never warns";
  runTask(model->answerInvitation(id, Answer::accept));
  EXPECT_EQ(model->toast.get()->text, "Heads up: it overlaps with Maths.");
  // The clock stops just short of the four seconds and then reaches them, which pins the duration
  // from both sides.
  clock->advance(3.9);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.1);
  EXPECT_FALSE(model->toast.get()) << "the warning stays 4 s";
  runTask(model->answerInvitation("not-listed", Answer::accept));
  // The four requests are the failure, the too-late reply, the decline and the last acceptance;
  // the unlisted meetup adds none.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/respond_meetup"), 4) << "a meetup not in the store is not answered";
}

// Holding both requests fixes the order of events: the list is asked for, the answer is given, the
// old list arrives, and only then does the answer's own reply come in.
TEST_F(MeetupActionsTest, AListOnItsWayBeforeAnAnswerNeverTakesTheAnswerBack) {
  ScriptedService service;
  model = signedInModel(service);
  const std::string list = "/rest/v1/rpc/list_meetups";
  const std::string respond = "/rest/v1/rpc/respond_meetup";
  service.reply(list, meetupRows("\"pending\"", "2025-03-10T09:00:00.000Z"));
  runTask(model->refreshMeetups());
  const std::string id = "9a9a9a9a-0000-4000-8000-000000000001";

  std::vector<std::optional<MeetStatus>> answers;
  const std::vector<Subscription> watching = watchAnswers(*model, id, answers);

  // A refresh the backend answers before the answer reaches it, its reply arriving after the tap.
  service.hold("POST", list);
  const Task refresh = Task::start(model->refreshMeetups());
  // Once the list request is held, the refresh has taken its read number, so the answer below is
  // certain to come after it.
  runMainQueueUntil([&] { return service.held("POST", list) == 1; });
  service.reply(respond, R"({"status":"ok"})");
  service.hold("POST", respond);
  const Task answer = Task::start(model->answerInvitation(id, Answer::accept));
  // By the time this request is held, the accepted status has been set and `changedHere` has run,
  // which is what makes the waiting list too old.
  runMainQueueUntil([&] { return service.held("POST", respond) == 1; });
  service.release("POST", list);
  runMainQueueUntil([&] { return refresh.isFinished(); });
  EXPECT_EQ(model->meetups.meetup(id)->myStatus, MeetStatus::accepted) << "the older list took the answer back";

  // Set before the answer is released, because `answerInvitation` refreshes the list as soon as
  // its reply arrives.
  service.reply(list, meetupRows("\"accepted\"", "2025-03-10T09:00:00.000Z"));
  service.release("POST", respond);
  runMainQueueUntil([&] { return answer.isFinished(); });
  // A single entry: the old list was dropped, and the final list brings the status already shown,
  // which causes no further notification.
  EXPECT_EQ(answers, (std::vector<std::optional<MeetStatus>>{MeetStatus::accepted})) << "shown once and kept";
}

TEST_F(MeetupActionsTest, AProposalSendsItsBodyAndTurnsTheReplyIntoAnOutcome) {
  ScriptedService service;
  model = signedInModel(service);
  // Zones named `Etc/GMT-2` lie two hours ahead of UTC, so 14:30 here is 12:30Z in the body
  // checked below.
  const Date start = *Calendar::named("Etc/GMT-2", "en_US").date(2025, 3, 4, 14, 30);
  using Outcome = MeetupSendOutcome;
  // The status decides the outcome and the id matters only for `sent`: without an id that fails,
  // and an id beside a missing status does not rescue it. A filtered proposal stays filtered even
  // though it carries an id.
  const std::vector<std::pair<std::string, Outcome>> cases = {
      {R"({"status":"sent","meetup_id":"9A9A9A9A-0000-4000-8000-000000000001"})",
       {Outcome::Sent{"9a9a9a9a-0000-4000-8000-000000000001"}}},
      {R"({"status":"sent"})", {Outcome::Failed{}}},
      {R"({"status":"filtered","meetup_id":"9A9A9A9A-0000-4000-8000-000000000001"})", {Outcome::Filtered{}}},
      {R"({"status":"not_friends"})", {Outcome::Failed{}}},
      {R"({"meetup_id":"9A9A9A9A-0000-4000-8000-000000000001"})", {Outcome::Failed{}}},
  };
  for (const auto& [reply, expected] : cases) {
    service.reply("/rest/v1/rpc/send_meetup", reply);
    EXPECT_EQ(runTask(model->sendMeetup({"b-1", "c-2"}, "Café", start, start + 3600, "")), expected) << reply;
  }
  // Five proposals but one list request, as the refresh runs only for the first case, which has
  // both the status and an id.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/list_meetups"), 1) << "only a stored meetup is read back";
  EXPECT_EQ(service.bodiesTo("/rest/v1/rpc/send_meetup").front(),
            R"({"p_friend_ids":["b-1","c-2"],"p_place":"Café","p_starts_at":"2025-03-04T12:30:00Z","p_note":"",)"
            R"("p_ends_at":"2025-03-04T13:30:00Z"})");

  model->onboarding.setSession(false);
  EXPECT_EQ(runTask(model->sendMeetup({"b-1"}, "Café", start, start, "")), Outcome{Outcome::Failed{}});
  // The five requests are those of the table; the session check returns before the sixth is sent.
  EXPECT_EQ(service.countTo("/rest/v1/rpc/send_meetup"), 5) << "signed out nothing is sent";
}

}  // namespace
}  // namespace quorvel
