/*
 * Shows the exams page over a fixture model and checks which texts it lists for a given set of
 * stored exams and which sheet its buttons leave in the model. A test fills the exam store, and in
 * one case the schedule store, builds the page with show(), then reads texts, taps or types. The
 * fixture's clock stands at 2025-03-10, so an exam's date alone decides here whether it is
 * upcoming or past.
 */
#include "screens/15-exams/exams_page.h"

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

// Accepted is the default status, so a test about exams not yet chosen by the student must pass
// pending. The end is left unset; a test that needs a finished exam of today sets it itself.
Exam exam(std::string id, std::string subject, std::string date, Exam::Status status = Exam::Status::accepted,
          std::string code = {}) {
  return Exam{.id = std::move(id),
              .code = std::move(code),
              .subject = std::move(subject),
              .date = std::move(date),
              .start = "09:00",
              .status = status};
}

// Three digits, so that the exam order (by subject on one day) is the order of the numbers.
std::string numbered(int index) {
  // Pads with zeros on the left: 7 gives "007" and 150 gives "150". The index must stay within 0
  // to 999, since 3 - digits.size() is unsigned and cannot go below zero.
  std::string digits = std::to_string(index);
  return std::string(3 - digits.size(), '0') + digits;
}

class ExamsPageTest : public AppModelTest {
protected:
  std::unique_ptr<ViewTester> tester;
  // Each call builds a new tester, so folded sections and the search field start afresh while the
  // model keeps its exams and its sheet.
  void show() {
    tester =
        std::make_unique<ViewTester>([this](ViewContext&) { return shownWith(ExamsPage(), *model, Layout::compact); });
  }
};

TEST_F(ExamsPageTest, WithoutExamsOnlyTheEmptyStateShowsAndItsButtonsOpenTheSheets) {
  show();
  EXPECT_TRUE(tester->shows("No exams yet"));
  EXPECT_TRUE(tester->shows("Or drop PDFs or pictures of your exam calendar here"));
  EXPECT_FALSE(tester->shows("No upcoming exams"));
  tester->tap(ViewTester::text("Add an exam"));
  ASSERT_TRUE(model->sheet.get());
  const auto* added = std::get_if<AppSheet::Exam>(&model->sheet.get()->value);
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->isNew);
  // The date is the day of the model's clock, not that of the machine running the test.
  EXPECT_EQ(added->exam.date, "2025-03-10");
  EXPECT_EQ(added->exam.source, "manual");
  // The tester hosts the page alone, so the button can still be tapped while a sheet is set; the
  // scan sheet then takes the place of the editor.
  tester->tap(ViewTester::text("Scan exam calendar"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::ScanExams{ExamScanEntry::newScan}}));
}

TEST_F(ExamsPageTest, UpcomingExamsAreGroupedByMonthAndPastOnesWaitBehindTheirHeader) {
  // The exams are given out of date order. 2025-03-10 is today and counts as upcoming, while
  // 2025-03-01 lies in the same month but is past, so the split goes by day and not by month.
  model->exams.setItems({exam("a", "Law", "2025-04-02"), exam("b", "Calculus", "2025-03-10"),
                         exam("c", "Art", "2025-03-01"), exam("d", "Music", "2025-02-01")});
  show();
  const std::vector<std::string> texts = tester->shownTexts();
  // A text that is not shown gets the index texts.size(), which is less than no other position, so
  // the left-hand text of each check below must be on screen for it to pass.
  const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
  EXPECT_LT(at("March 2025"), at("Calculus"));
  EXPECT_LT(at("Calculus"), at("April 2025"));
  EXPECT_LT(at("April 2025"), at("Law"));
  EXPECT_TRUE(tester->shows("Past exams (2)"));
  EXPECT_FALSE(tester->shows("Art"));
  tester->tap(ViewTester::text("Past exams (2)"));
  // The texts are read again because the earlier copy was taken while the past exams were still
  // folded.
  const std::vector<std::string> expanded = tester->shownTexts();
  const auto position = [&](const std::string& text) {
    return std::find(expanded.begin(), expanded.end(), text) - expanded.begin();
  };
  EXPECT_LT(position("Art"), position("Music")) << "newest first";
}

TEST_F(ExamsPageTest, AcceptedExamsAllInThePastSayThereIsNothingUpcoming) {
  model->exams.setItems({exam("c", "Art", "2025-03-01")});
  show();
  EXPECT_TRUE(tester->shows("No upcoming exams"));
  EXPECT_TRUE(tester->shows("Past exams (1)"));
}

TEST_F(ExamsPageTest, AnOpenGradeAlertStaysWhenTheBackendsCopyOfTheExamComesBackInLowerCase) {
  // Today from 09:00 to 11:00: over, so it takes a grade, and still listed under its month.
  Exam ethics = exam("4474A20F-9396-4BCD-B959-917E6CC92994", "Ethics", "2025-03-10");
  ethics.end = "11:00";
  model->exams.setItems({ethics});
  show();
  tester->tap(ViewTester::label("Add grade"));
  ASSERT_TRUE(tester->exists(ViewTester::label("e.g. 15.5")));

  // Only the case of the letters in the id changes. A row keyed by the exact string would count as
  // a new one, and the open alert would go with the old row.
  ethics.id = "4474a20f-9396-4bcd-b959-917e6cc92994";
  model->exams.setItems({ethics});
  ASSERT_TRUE(tester->exists(ViewTester::label("e.g. 15.5"))) << "the row kept its identity and its alert";
  tester->type(ViewTester::label("e.g. 15.5"), "17,5");
  tester->tap(ViewTester::text("Save"));
  // The grade is kept as the text that was typed, with its comma, and is not turned into 17.5.
  EXPECT_EQ(model->exams.items().front().grade, "17,5");
}

TEST_F(ExamsPageTest, OnlyPendingExamsShowTheNoticeByTimetable) {
  // The first two exams differ only in case and a trailing space, in subject and code alike, so
  // they count as one subject later on: two exams, but "1 subject". The third matches no lesson of
  // this test.
  model->exams.setItems({exam("p1", "Calculus", "2025-05-01", Exam::Status::pending, "MAT1"),
                         exam("p2", "calculus ", "2025-05-02", Exam::Status::pending, "mat1"),
                         exam("p3", "History of Art", "2025-05-03", Exam::Status::pending)});
  show();
  EXPECT_TRUE(tester->shows("None of these exams is yours yet"));
  EXPECT_TRUE(tester->shows("Scan schedule"));
  EXPECT_FALSE(tester->exists(ViewTester::text("We found 1 subject of your timetable")));
  EXPECT_TRUE(tester->shows("Other exams in your calendar (3)"));
  tester->tap(ViewTester::text("Scan schedule"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Scan{ScanMode::replace}}));

  // The lesson arrives while the page is already shown; settling lets the page follow the store
  // without being built anew by show().
  model->schedule.upsert(lesson("k1", "Calculus", 0, "09:00", "10:00"));
  tester->settle();
  EXPECT_TRUE(tester->shows("Open an exam below and add it to your exams."));
  EXPECT_FALSE(tester->shows("Scan schedule"));
  EXPECT_TRUE(tester->shows("We found 1 subject of your timetable"));
  tester->tap(ViewTester::text("We found 1 subject of your timetable"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::ScanExams{ExamScanEntry::reviewPending}}));
}

TEST_F(ExamsPageTest, TheOtherExamsShowAtMost150AndTheSearchFindsTheRest) {
  // Tests both sides of the limit. With 150 exams the last one, "Subject 149", is still listed and
  // no hint shows. With 151 the last one, "Subject 150", falls behind the cut and the hint
  // appears.
  for (const int count : {150, 151}) {
    std::vector<Exam> pending;
    for (int index = 0; index < count; ++index)
      pending.push_back(exam("p" + std::to_string(index), "Subject " + numbered(index), "2025-05-01",
                             Exam::Status::pending, index == count - 1 ? "ZZ9" : ""));
    model->exams.setItems(pending);
    show();
    tester->tap(ViewTester::text("Other exams in your calendar (" + std::to_string(count) + ")"));
    EXPECT_EQ(tester->shows("Search to see the rest."), count == 151) << count;
    EXPECT_EQ(tester->shows("Subject " + numbered(count - 1)), count == 150) << count;
    // The search finds the exam by its code ZZ9 although the field speaks of subjects, and it
    // ignores case and the spaces around the term.
    tester->type(ViewTester::label("Search subjects"), "  zz9 ");
    EXPECT_TRUE(tester->shows("Subject " + numbered(count - 1)));
    EXPECT_FALSE(tester->shows("Subject 000"));
    // The header keeps counting all the pending exams, not just those that match the search.
    EXPECT_TRUE(tester->shows("Other exams in your calendar (" + std::to_string(count) + ")"));
  }
}

}  // namespace
}  // namespace quorvel
