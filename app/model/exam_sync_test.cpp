// What ties exams to the timetable on the device: the subjects scanned exams are
// matched against, an exam's colour, and the announcement after a timetable scan.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using ExamSyncTest = AppModelTest;

ClassItem lesson(std::string id, std::string subject, SubjectColor color) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.color = color;
  return item;
}

// The count reads only the code and the subject, so one fixed date serves every exam; the status
// is what makes it a pending one.
Exam pendingExam(std::string id, std::string code, std::string subject) {
  Exam exam;
  exam.id = std::move(id);
  exam.code = std::move(code);
  exam.subject = std::move(subject);
  exam.date = "2025-06-02";
  exam.status = Exam::Status::pending;
  return exam;
}

// Classes are searched in timetable order, so the expected colour for the Análise subjects is sage
// from C-1 and not rose from C-2.
TEST_F(ExamSyncTest, ExamsTakeTheColourOfTheFirstClassWithTheSameTokensElseTheAccent) {
  const ClassItem firstMaths = lesson("C-1", "Análise Matemática II", SubjectColor::sage);
  const ClassItem secondMaths = lesson("C-2", "analise matematica 2", SubjectColor::rose);
  const ClassItem physics = lesson("C-3", "Physics", SubjectColor::sky);
  model->schedule.setClasses({firstMaths, secondMaths, physics});
  const DynamicColor accent = Theme::shared().accentColor();

  // Whole token lists are compared: "Physics Lab" shares a word with the class "Physics" but still
  // gets the accent. No subject at all gets the accent without a search.
  const std::vector<std::pair<std::optional<std::string>, DynamicColor>> cases = {
      {std::nullopt, accent},
      {"ANALISE MATEMATICA ii", firstMaths.displayColor()},
      {"Physics", physics.displayColor()},
      {"Chemistry", accent},
      {"Physics Lab", accent},
  };
  for (const auto& [subject, colour] : cases) EXPECT_EQ(model->examColor(subject), colour) << subject.value_or("none");
}

// The colours are remembered between calls: every way the timetable changes must show.
TEST_F(ExamSyncTest, AnExamsColourFollowsEveryChangeOfTheTimetable) {
  const DynamicColor accent = Theme::shared().accentColor();
  // This lookup also stores a miss for Physics, so the next check passes only if setClasses moves
  // the revision and the miss is dropped.
  EXPECT_EQ(model->examColor("Physics"), accent) << "no timetable yet";

  ClassItem physics = lesson("C-1", "Physics", SubjectColor::sky);
  model->schedule.setClasses({physics});
  EXPECT_EQ(model->examColor("Physics"), physics.displayColor()) << "a new timetable";
  EXPECT_EQ(model->examColor("Physics"), physics.displayColor()) << "asked again";

  physics.color = SubjectColor::rose;
  model->schedule.upsert(physics);
  EXPECT_EQ(model->examColor("Physics"), physics.displayColor()) << "the class got another colour";

  // Only the custom colour changes here, while subject and id stay the same; the revision has to
  // move for that as well, or the stored rose would still be returned.
  physics.customHex = "#123456";
  model->schedule.upsert(physics);
  EXPECT_EQ(model->examColor("Physics"), physics.displayColor()) << "a colour of the student's own";
  EXPECT_EQ(model->examColor("Chemistry"), accent);

  const ClassItem chemistry = lesson("C-2", "Chemistry", SubjectColor::sage);
  model->schedule.upsert(chemistry);
  // Chemistry was asked for just before and stored as a miss, so the new class shows only once the
  // cache is emptied.
  EXPECT_EQ(model->examColor("Chemistry"), chemistry.displayColor()) << "a new class";

  // The same id with a new subject changes the tokens, so "Physics" now matches no class and
  // "Physics Lab" does.
  physics.subject = "Physics Lab";
  model->schedule.upsert(physics);
  EXPECT_EQ(model->examColor("Physics"), accent) << "the class was renamed";
  EXPECT_EQ(model->examColor("Physics Lab"), physics.displayColor());

  model->schedule.remove("C-2");
  EXPECT_EQ(model->examColor("Chemistry"), accent) << "the class was removed";

  const ClassItem biology = lesson("C-3", "Biology", SubjectColor::coral);
  // Importing goes through its own store call, in both modes, so each has to move the revision as
  // setClasses, upsert and remove do.
  model->schedule.importClasses({biology}, ImportMode::add);
  EXPECT_EQ(model->examColor("biology"), biology.displayColor()) << "an imported class";
  model->schedule.importClasses({chemistry}, ImportMode::replace);
  EXPECT_EQ(model->examColor("Biology"), accent) << "a replaced timetable";
  // The miss stored for Chemistry after its removal must be gone again once the replaced timetable
  // brings the class back.
  EXPECT_EQ(model->examColor("Chemistry"), chemistry.displayColor());
}

TEST_F(ExamSyncTest, CountsDistinctPendingExamsThatMatchTheTimetable) {
  EXPECT_TRUE(model->matchExamSubject().empty());
  model->exams.setItems({pendingExam("E-1", "M1", "Maths")});
  EXPECT_EQ(model->examMatchCount(), 0) << "no timetable, nothing to match";

  model->schedule.setClasses({lesson("C-1", " Maths ", SubjectColor::coral),
                              lesson("C-2", "Physics", SubjectColor::sky), lesson("C-3", "maths", SubjectColor::sage)});
  // " Maths " and "maths" fold into one subject, listed in trimmed form and in the order of first
  // appearance.
  EXPECT_EQ(model->matchExamSubject(), (std::vector<std::string>{"Maths", "Physics"}));

  model->exams.setItems({
      pendingExam("E-1", "M1", "Maths"),
      pendingExam("E-2", "m1", "MATHS"),    // the same key in other letter case
      pendingExam("E-3", " M1", "Maths "),  // the same key with outer spaces
      pendingExam("E-4", "M1 ", "Maths"),   // a space beside the bar: another key
      pendingExam("E-5", "P1", "Physics"),
      pendingExam("E-6", "H1", "History"),  // not in the timetable
  });
  // The code P2 gives a key of its own, so this exam would raise the count to 4 if accepted exams
  // were counted.
  Exam accepted = pendingExam("E-7", "P2", "Physics");
  accepted.status = Exam::Status::accepted;
  model->exams.upsert(accepted);
  // The three are E-1, E-4 and E-5: E-2 and E-3 repeat the key m1|maths, E-4 has the key "m1
  // |maths", and H1 matches no class.
  EXPECT_EQ(model->examMatchCount(), 3);
}

TEST_F(ExamSyncTest, TheAnnouncementSwitchesToExamsAndItsReviewOpensThePendingExams) {
  model->schedule.setClasses({lesson("C-1", "Maths", SubjectColor::coral)});
  model->exams.setItems({pendingExam("E-1", "M1", "Maths")});
  (void)Task::start(model->announceExamMatches(0.6));
  // The delay is 0.6 seconds: nothing shows at 0.5, and the next step to 0.61 passes it.
  clock->advance(0.5);
  EXPECT_FALSE(model->toast.get());
  clock->advance(0.11);
  // Asserted, because the lines below read through the toast and cannot run without one.
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "We found 1 subject of your timetable in your exam calendar.");
  EXPECT_EQ(model->toast.get()->actionTitle, "Review");
  EXPECT_EQ(model->calendarMode.get(), CalendarMode::exams);

  // With another sheet already up, the checks below can tell when the review sheet takes over: not
  // at 0.09 seconds, but at 0.11, past the delay of 0.1.
  model->sheet.set(AppSheet{AppSheet::Plain::invite});
  model->toast.get()->action();
  EXPECT_FALSE(model->toast.get()) << "gone at once";
  clock->advance(0.09);
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::invite});
  clock->advance(0.02);
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::ScanExams{ExamScanEntry::reviewPending}}));
  // The review sheet took the place of the invitation, and no sheet is left parked.
  EXPECT_TRUE(model->parkedSheets.get().empty());
}

TEST_F(ExamSyncTest, TheAnnouncementCountsInThePluralStaysSevenSecondsAndSaysNothingWithoutMatches) {
  (void)Task::start(model->announceExamMatches(0));
  clock->advance(0);
  EXPECT_FALSE(model->toast.get());
  // With no match the announcement ends before it touches the calendar mode, so the month view
  // stays.
  EXPECT_EQ(model->calendarMode.get(), CalendarMode::month);

  model->schedule.setClasses(
      {lesson("C-1", "Maths", SubjectColor::coral), lesson("C-2", "Physics", SubjectColor::sky)});
  model->exams.setItems({pendingExam("E-1", "M1", "Maths"), pendingExam("E-2", "P1", "Physics")});
  (void)Task::start(model->announceExamMatches(3.8));
  clock->advance(3.8);
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "We found 2 subjects of your timetable in your exam calendar.");
  // The toast lasts 7 seconds: it is still up after 6.9 and gone at 7.01.
  clock->advance(6.9);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.11);
  EXPECT_FALSE(model->toast.get());
}

}  // namespace
}  // namespace quorvel
