/*
 * Checks the store through three traces: the list it returns, the raw text left in shared storage,
 * and the calls its callbacks record. Most tests seed the list with `setItems`, which reports
 * nothing, and then make the edit under test. Where saving itself is in question, the stored text
 * is deleted first, so that its return, or its absence, shows whether the edit wrote.
 */
#include "model/exam_store.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"

namespace quorvel {
namespace {

// Dereferences the result without a check, so it must be given a date that exists. The default of
// noon keeps the moment well inside its day.
Date local(int year, int month, int day, int hour = 12) { return *Calendar::current().date(year, month, day, hour); }

// The defaults give an accepted Physics exam at nine, so a test spells out just the fields it
// depends on. Passing `std::nullopt` as start makes an exam without a time.
Exam exam(std::string id, std::string date, std::optional<std::string> start = "09:00", std::string subject = "Physics",
          Exam::Status status = Exam::Status::accepted) {
  Exam made;
  made.id = std::move(id);
  made.subject = std::move(subject);
  made.date = std::move(date);
  made.start = std::move(start);
  made.status = status;
  return made;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the members.
std::vector<std::string> ids(const std::vector<Exam>& exams) {
  std::vector<std::string> list;
  for (const Exam& item : exams) list.push_back(item.id);
  return list;
}

// The container is declared before the store, so it is built earlier and destroyed later; the
// store does not outlive the storage set up for it. The callbacks record into members of the same
// object.
class ExamStoreTest : public testing::Test {
protected:
  // Spells the key out instead of using `storageKey`, so a changed constant, which would lose
  // sight of lists saved earlier, makes tests fail.
  std::optional<std::string> stored() const { return sharedDefaults().data("quorvel.exams.v1"); }

  TemporaryContainer container;
  ScopedManualClock clock{local(2025, 1, 20)};
  ExamStore store;
  std::vector<std::vector<Exam>> upserts;
  std::vector<std::vector<std::string>> removals;

  // Each call adds one entry to the outer vector, so the tests can tell one report of two exams
  // from two reports of one.
  void installCallbacks() {
    store.onUpsert = [this](const std::vector<Exam>& exams) { upserts.push_back(exams); };
    store.onRemove = [this](const std::vector<std::string>& removed) { removals.push_back(removed); };
  }
};

TEST_F(ExamStoreTest, LoadsTheSavedListAndWritesItBackWithItsDefaults) {
  // The record has neither status nor start. Loading makes it accepted, and the text written back
  // spells out the defaults but leaves the missing start out.
  sharedDefaults().setData("quorvel.exams.v1", R"([{"id":"E1","subject":"Physics","date":"2025-01-20"}])");
  store.loadSaved();
  EXPECT_EQ(store.items(), std::vector<Exam>{exam("E1", "2025-01-20", std::nullopt)});
  EXPECT_EQ(stored(), R"([{"id":"E1","code":"","subject":"Physics","type":"","notes":"","room":"","date":"2025-01-20",)"
                      R"("status":"accepted","flagged":false,"flagReason":""}])");
}

TEST_F(ExamStoreTest, AListWithOneBadRecordLoadsAsNothingAndStaysStored) {
  // The second record lacks its date. That one fault rejects the whole list, `setItems` is not
  // reached, and the good first record survives in the stored text.
  const std::string bad = R"([{"id":"E1","subject":"Physics","date":"2025-01-20"},{"id":"E2","subject":"Maths"}])";
  sharedDefaults().setData("quorvel.exams.v1", bad);
  store.loadSaved();
  EXPECT_TRUE(store.items().empty());
  EXPECT_EQ(stored(), bad);
}

TEST_F(ExamStoreTest, UploadedIdsAreKeptInLowerCaseAndSurviveARestart) {
  store.markUploaded({"E1", "e2", "E3"});
  // "E3" was marked in upper case and is taken back in lower case; both calls convert the id, so
  // the two meet.
  store.markNoLongerUploaded({"e3"});
  EXPECT_EQ(store.uploadedIDs(), (std::set<std::string>{"e1", "e2"}));
  ExamStore restarted;
  restarted.loadSaved();
  EXPECT_EQ(restarted.uploadedIDs(), (std::set<std::string>{"e1", "e2"}));
  // With the text gone, a third store finds no ids, which shows that the second one got them from
  // storage and not from shared memory.
  sharedDefaults().remove("quorvel.examsuploaded.v1");
  ExamStore wiped;
  wiped.loadSaved();
  EXPECT_TRUE(wiped.uploadedIDs().empty());
}

TEST_F(ExamStoreTest, SettingAnEqualListSavesWithoutTellingObservers) {
  store.setItems({exam("E1", "2025-01-20")});
  // The closure reads the list, which ties the counter to it; without that read no change would be
  // counted.
  NotificationCounter counter([&] { store.items(); });
  // Deleted so that the save becomes visible: if an equal list skipped it, `stored()` would still
  // be empty below.
  sharedDefaults().remove("quorvel.exams.v1");
  store.setItems({exam("E1", "2025-01-20")});
  EXPECT_EQ(counter.count, 0);
  EXPECT_TRUE(stored().has_value());
  store.setItems({exam("E1", "2025-01-21")});
  EXPECT_EQ(counter.count, 1);
}

TEST_F(ExamStoreTest, UpsertAppendsNewExamsAndReplacesEditedOnesInPlace) {
  store.setItems({exam("E1", "2025-01-20"), exam("E2", "2025-01-21")});
  installCallbacks();
  NotificationCounter counter([&] { store.items(); });

  store.upsert(exam("E3", "2025-01-19"));
  Exam edited = exam("E1", "2025-01-20");
  edited.room = "A1";
  store.upsert(edited);
  store.upsert(edited);  // unchanged, still told and reported

  // E3 has the earliest date but stands last: `items()` keeps the order of arrival, and sorting
  // happens in the derived lists.
  EXPECT_EQ(ids(store.items()), (std::vector<std::string>{"E1", "E2", "E3"}));
  EXPECT_EQ(store.items()[0].room, "A1");
  // Three upserts give three notifications, the identical last one included. `setItems` differs
  // here, as it stays silent for an equal list.
  EXPECT_EQ(counter.count, 3);
  EXPECT_EQ(upserts, (std::vector<std::vector<Exam>>{{exam("E3", "2025-01-19")}, {edited}, {edited}}));
  EXPECT_EQ(ExamStore().items().size(), 0u);  // a new store does not load by itself
  EXPECT_NE(stored()->find("\"room\":\"A1\""), std::string::npos);
}

TEST_F(ExamStoreTest, RemoveReportsWhatWasRemovedAndNothingElse) {
  store.setItems({exam("E1", "2025-01-20"), exam("E2", "2025-01-21"), exam("E3", "2025-01-22")});
  installCallbacks();
  sharedDefaults().remove("quorvel.exams.v1");

  // An unknown id and an empty request both return before the save, so the deleted text does not
  // come back.
  store.remove({"x"});
  store.remove({});
  EXPECT_TRUE(removals.empty());
  EXPECT_EQ(stored(), std::nullopt);

  store.remove({"E3", "x", "E1"});
  EXPECT_EQ(ids(store.items()), std::vector<std::string>{"E2"});
  // The ids were asked for as E3, x, E1. The report follows the stored order and leaves the
  // unknown one out.
  EXPECT_EQ(removals, (std::vector<std::vector<std::string>>{{"E1", "E3"}}));
  EXPECT_TRUE(stored().has_value());
}

TEST_F(ExamStoreTest, FindsAnExamByItsId) {
  store.setItems({exam("E1", "2025-01-20", "09:00", "Physics", Exam::Status::pending)});
  EXPECT_EQ(store.exam("E1")->status, Exam::Status::pending);
  EXPECT_EQ(store.exam("E2"), std::nullopt);
}

// A sheet opened on an exam made here holds its upper-case id; meanwhile the backend's copy,
// in lower case, may have replaced it in the store.
TEST_F(ExamStoreTest, AnIdTakenBeforeTheBackendsLowerCaseCopyCameStillFindsEditsAndRemovesTheExam) {
  const std::string made = "4474A20F-9396-4BCD-B959-917E6CC92994";
  const std::string fromBackend = "4474a20f-9396-4bcd-b959-917e6cc92994";
  store.setItems({exam(fromBackend, "2025-01-20"), exam("E2", "2025-01-21")});
  installCallbacks();

  // The lookup ignores letter case but returns the stored spelling, not the one asked for.
  EXPECT_EQ(store.exam(made)->id, fromBackend);
  Exam graded = exam(made, "2025-01-20");
  graded.grade = "17,5";
  store.upsert(graded);
  ASSERT_EQ(store.items().size(), 2u) << "edited in place, not added a second time";
  EXPECT_EQ(store.items()[0].grade, "17,5");

  // The upsert replaced the id along with the rest, so the store now holds the upper-case form.
  // Removing by the lower-case id still matches, and the report carries the stored spelling.
  store.remove({fromBackend});
  EXPECT_EQ(ids(store.items()), std::vector<std::string>{"E2"});
  EXPECT_EQ(removals, (std::vector<std::vector<std::string>>{{made}}));
}

// What it returns shares one content key whatever the arguments, because id, status and class
// subject are not part of it. A test that needs a different exam must change another field, such
// as the date.
Exam scanned(std::string id, Exam::Status status, std::optional<std::string> classSubject = std::nullopt) {
  Exam made = exam(std::move(id), "2025-01-20", "09:00", "Calculus I", status);
  made.code = "MAT1";
  made.type = "Written exam";
  made.classSubject = std::move(classSubject);
  return made;
}

TEST_F(ExamStoreTest, MergeAcceptsAStoredPendingExamAndKeepsItsId) {
  store.setItems({scanned("stored", Exam::Status::pending, "Old")});
  installCallbacks();
  Exam accepted = scanned("new", Exam::Status::accepted, "Calculus");
  accepted.code = "mat1";  // the content key ignores letter case
  EXPECT_EQ(store.mergeScanned({accepted}), (ExamMergeCounts{0, 1, 0}));
  // Just the status and the class subject come from the scan; the stored id and the stored
  // spelling "MAT1" remain.
  const Exam expected = scanned("stored", Exam::Status::accepted, "Calculus");
  EXPECT_EQ(store.items(), std::vector<Exam>{expected});
  EXPECT_EQ(upserts, std::vector<std::vector<Exam>>{{expected}});

  // Accepting without a class subject clears the stored one.
  store.setItems({scanned("stored", Exam::Status::pending, "Old")});
  store.mergeScanned({scanned("new", Exam::Status::accepted)});
  EXPECT_EQ(store.items()[0].classSubject, std::nullopt);
}

TEST_F(ExamStoreTest, MergeAddsEachNewExamOnceAndFillsAMissingClassSubject) {
  store.setItems({scanned("A", Exam::Status::accepted)});
  installCallbacks();
  Exam other = scanned("B", Exam::Status::pending);
  // Another date gives another content key, so this exam cannot match the stored A.
  other.date = "2025-02-01";
  // The first `other` is added. The second meets it, pending against pending, and is unchanged. C
  // matches A, which is accepted but has no class subject, and updates it.
  EXPECT_EQ(store.mergeScanned({other, other, scanned("C", Exam::Status::accepted, "Calculus")}),
            (ExamMergeCounts{1, 1, 1}));
  EXPECT_EQ(ids(store.items()), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(store.items()[0].classSubject, "Calculus");
  ASSERT_EQ(upserts.size(), 1u);
  // The report follows the batch, B before A, while the list keeps A first.
  EXPECT_EQ(ids(upserts[0]), (std::vector<std::string>{"B", "A"}));
}

TEST_F(ExamStoreTest, MergeThatChangesNothingSavesAndReportsNothing) {
  // Scans are compared with B, which is accepted and has a class subject, so neither scan can
  // alter it. Were A met instead, "y" would accept it and count as an update.
  store.setItems({scanned("A", Exam::Status::pending), scanned("B", Exam::Status::accepted, "Calculus")});
  installCallbacks();
  sharedDefaults().remove("quorvel.exams.v1");
  // Both stored exams share a key; the later one is the one met.
  EXPECT_EQ(store.mergeScanned({scanned("x", Exam::Status::pending), scanned("y", Exam::Status::accepted, "Other")}),
            (ExamMergeCounts{0, 0, 2}));
  EXPECT_TRUE(upserts.empty());
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(ExamStoreTest, ListsAcceptedExamsInExamOrder) {
  // "ten" is stored after "lower" but sorts first, since capital letters precede small ones.
  // "no-start" and "tie" compare equal and keep their stored order.
  store.setItems({
      exam("no-start", "2025-01-20", std::nullopt),
      exam("lower", "2025-01-20", "10:00", "algebra"),
      exam("ten", "2025-01-20", "10:00", "Algebra"),
      exam("pending", "2025-01-19", "08:00", "Physics", Exam::Status::pending),
      exam("early", "2025-01-12"),
      exam("yesterday", "2025-01-19"),
      exam("tie", "2025-01-20", std::nullopt),
  });
  EXPECT_EQ(ids(store.accepted()), (std::vector<std::string>{"early", "yesterday", "ten", "lower", "no-start", "tie"}));
  EXPECT_EQ(ids(store.pending()), std::vector<std::string>{"pending"});
  // Midnight is the first moment of the day, so a day boundary that is off by one would show here.
  const Date monday = local(2025, 1, 20, 0);
  EXPECT_EQ(ids(store.examsOn(monday)), (std::vector<std::string>{"ten", "lower", "no-start", "tie"}));
  EXPECT_EQ(ids(store.upcoming(monday)), (std::vector<std::string>{"ten", "lower", "no-start", "tie"}));
  EXPECT_EQ(ids(store.past(monday)), (std::vector<std::string>{"yesterday", "early"}));
}

// The order is sorted once per change of the list: each way of changing it must show.
TEST_F(ExamStoreTest, TheListsFollowEveryChangeOfTheStoredExams) {
  store.setItems({exam("late", "2025-02-10"), exam("early", "2025-01-12")});
  // This read fills the cached order, so the next change has something outdated to replace. The
  // reads after each later step do the same.
  EXPECT_EQ(ids(store.accepted()), (std::vector<std::string>{"early", "late"}));

  store.upsert(exam("first", "2025-01-05"));
  EXPECT_EQ(ids(store.accepted()), (std::vector<std::string>{"first", "early", "late"})) << "a new exam";

  // The list keeps its length and its ids here; a cache that watched just those would miss the
  // move.
  store.upsert(exam("early", "2025-03-01"));
  EXPECT_EQ(ids(store.accepted()), (std::vector<std::string>{"first", "late", "early"}))
      << "an exam moved to another day";

  store.upsert(exam("late", "2025-02-10", "09:00", "Physics", Exam::Status::pending));
  EXPECT_EQ(ids(store.accepted()), (std::vector<std::string>{"first", "early"})) << "an exam became pending";
  EXPECT_EQ(ids(store.pending()), std::vector<std::string>{"late"});

  store.remove({"first"});
  EXPECT_EQ(ids(store.accepted()), std::vector<std::string>{"early"}) << "a removed exam";

  store.mergeScanned({exam("scanned", "2025-01-30")});
  EXPECT_EQ(ids(store.accepted()), (std::vector<std::string>{"scanned", "early"})) << "a merged scan";

  // The previous list was late, early, scanned, sorted as positions 2, 0, 1. Applied to this list,
  // those would give second, third, first; the right order is 1, 2, 0.
  store.setItems({exam("third", "2025-01-03"), exam("first", "2025-01-01"), exam("second", "2025-01-02")});
  EXPECT_EQ(ids(store.accepted()), (std::vector<std::string>{"first", "second", "third"}))
      << "a new list as long as the last";
  EXPECT_EQ(ids(store.past(local(2025, 1, 3, 0))), (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace quorvel
