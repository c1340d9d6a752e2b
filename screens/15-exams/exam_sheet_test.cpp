/*
 * Drives the exam sheet through its visible controls and checks what reaches the exam store. The
 * fixture presents the sheet in the model and renders ExamSheet on its own, so a test can type and
 * tap, then compare the stored exams and see whether the model's sheet was cleared. Tests that
 * need a particular exam change the fixture's fields before calling open.
 */
#include "screens/15-exams/exam_sheet.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::lesson;
using testing::shownWith;
using testing::typeTime;

class ExamSheetTest : public AppModelTest {
protected:
  Exam exam = Exam::newManual(appModelTestNow);
  bool isNew = true;
  std::unique_ptr<ViewTester> tester;

  // The fields are read here, so changes to exam or isNew belong before the call. A second call
  // makes a new tester with fresh form state, again from the fixture's exam and not from the
  // stored one.
  void open() {
    model->presentSheet(AppSheet{AppSheet::Exam{.exam = exam, .isNew = isNew}});
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(ExamSheet(exam, isNew), *model, Layout::compact); });
  }
  void save() { tester->tap(ViewTester::label("Done")); }
  const std::vector<Exam>& stored() const { return model->exams.items(); }
};

TEST_F(ExamSheetTest, ANewExamIsStoredTrimmedAsAManualAcceptedExamAndTheSheetCloses) {
  open();
  EXPECT_FALSE(tester->shows("Delete exam"));
  EXPECT_FALSE(tester->shows("Add to my exams"));
  tester->type(ViewTester::label("Subject"), "  Microeconomics ");
  tester->type(ViewTester::label("Grade"), "  14  ");
  save();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].subject, "Microeconomics");
  EXPECT_EQ(stored()[0].grade, "14");
  EXPECT_EQ(stored()[0].source, "manual");
  EXPECT_EQ(stored()[0].status, Exam::Status::accepted);
  // The time switch was not touched, so this start shows that a manual exam opens with a time
  // already on.
  EXPECT_EQ(stored()[0].start, "09:00");
  EXPECT_EQ(stored()[0].end, std::nullopt);
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(ExamSheetTest, ABlankSubjectOrAnEndNotAfterTheStartIsRefused) {
  open();
  tester->type(ViewTester::label("Subject"), "   ");
  save();
  EXPECT_TRUE(tester->shows("Write the subject."));
  EXPECT_TRUE(stored().empty());
  // The refused save left the sheet open, so the test goes on in the same form. Equal times are
  // refused next, and one minute more is enough to pass.
  tester->type(ViewTester::label("Subject"), "Law");
  typeTime(*tester, "Start", "10:00");
  tester->toggle(ViewTester::text("Has an end time"), SwitchTo::on);
  typeTime(*tester, "End", "10:00");
  save();
  EXPECT_TRUE(tester->shows("End time must be after the start time."));
  EXPECT_TRUE(stored().empty());
  typeTime(*tester, "End", "10:01");
  save();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].end, "10:01");
}

TEST_F(ExamSheetTest, TheDefaultEndIsTwoHoursLaterCappedAtMidnight) {
  EXPECT_EQ(defaultExamEnd("09:00"), "11:00");
  EXPECT_EQ(defaultExamEnd("22:30"), "23:59");
  open();
  tester->type(ViewTester::label("Subject"), "Law");
  // The default end would be 1439 + 120 minutes, capped to 1439, which equals the start. The save
  // is refused although no end was typed.
  typeTime(*tester, "Start", "23:59");
  tester->toggle(ViewTester::text("Has an end time"), SwitchTo::on);
  save();
  EXPECT_TRUE(tester->shows("End time must be after the start time."));
}

TEST_F(ExamSheetTest, SwitchingTheTimeOffSavesNoTimesAndDropsCustomLeads) {
  exam.reminderLeads = std::vector<std::int64_t>{30};
  // The end makes the form open with its end switch on, so switching the time off has to clear
  // both times as well as the custom lead.
  exam.end = "11:00";
  open();
  tester->type(ViewTester::label("Subject"), "Law");
  tester->toggle(ViewTester::text("Has a time"), SwitchTo::off);
  EXPECT_TRUE(tester->shows("Automatic reminders"));
  save();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].start, std::nullopt);
  EXPECT_EQ(stored()[0].end, std::nullopt);
  EXPECT_EQ(stored()[0].reminderLeads, std::nullopt);
}

TEST_F(ExamSheetTest, APendingFlaggedExamIsCheckedSavedPendingOrTakenOver) {
  exam = Exam{.id = "P1",
              .subject = "Calculus",
              .date = "2025-05-02",
              .status = Exam::Status::pending,
              .flagged = true,
              .flagReason = "The room was hard to read",
              .source = "scan",
              .scanID = "s1"};
  isNew = false;
  // The exam is put in the store first, so the save updates this entry and its status and source
  // can be compared afterwards.
  model->exams.setItems({exam});
  open();
  EXPECT_TRUE(tester->shows("The room was hard to read"));
  EXPECT_TRUE(tester->shows("This exam is in your calendar scan but not in your exams yet."));
  save();
  EXPECT_EQ(stored()[0].status, Exam::Status::pending);
  EXPECT_FALSE(stored()[0].flagged);
  EXPECT_EQ(stored()[0].flagReason, "");
  EXPECT_EQ(stored()[0].source, "scan");

  // The fixture's exam is still pending and flagged, so the form offers the take-over again.
  open();
  tester->tap(ViewTester::text("Add to my exams"));
  EXPECT_EQ(stored()[0].status, Exam::Status::accepted);
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(ExamSheetTest, DeletingAsksFirstAndKeepItLeavesEverything) {
  exam.subject = "Law";
  isNew = false;
  model->exams.setItems({exam});
  open();
  tester->tap(ViewTester::text("Delete exam"));
  EXPECT_TRUE(tester->shows("Delete this exam?"));
  tester->tap(ViewTester::text("Keep it"));
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_TRUE(model->sheet.get());
  // A blank subject would stop a save, which makes it a good check that deleting does not depend
  // on the form being valid.
  tester->type(ViewTester::label("Subject"), "  ");
  tester->tap(ViewTester::text("Delete exam"));
  // Same text, different button: the first tap opens the dialog and this one confirms in it.
  tester->tap(ViewTester::text("Delete exam"));
  EXPECT_TRUE(stored().empty()) << "even with a blank subject in the form";
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(ExamSheetTest, TheClassOptionsPutAClassNoLongerInTheTimetableFirst) {
  EXPECT_EQ(examClassOptions({"Law", "Art"}, "Old class"), (std::vector<std::string>{"Old class", "Law", "Art"}));
  EXPECT_EQ(examClassOptions({"Law", "Art"}, "Art"), (std::vector<std::string>{"Law", "Art"}));
  EXPECT_TRUE(examClassOptions({}, std::nullopt).empty());
  // The picker needs at least one class to appear, so a lesson is added before the sheet opens.
  model->schedule.upsert(lesson("k1", "Law", 0, "09:00", "10:00"));
  open();
  tester->type(ViewTester::label("Subject"), "Law exam");
  tester->select(ViewTester::label("Your class"), "Law");
  save();
  EXPECT_EQ(stored()[0].classSubject, "Law");
}

}  // namespace
}  // namespace quorvel
