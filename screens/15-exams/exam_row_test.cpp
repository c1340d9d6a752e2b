/*
 * Checks the exam row in two ways. The rules for grading and for the days left are called as
 * static functions on tables of dates around the fixture's day, 2025-03-10. The rest taps and
 * types on a row drawn from the model's first exam, then reads the result back from that model, so
 * saving and redrawing are tested together.
 */
#include "screens/15-exams/exam_row.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "model/day_key.h"
#include "model/exam_store.h"
#include "platform/time/device_settings.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::shownWith;

// The fixed id and subject matter to the tests below: the sheet is expected as "exam-E1", and the
// row is tapped by the text "Calculus".
Exam examOn(std::string date, std::optional<std::string> start, std::optional<std::string> end,
            Exam::Status status = Exam::Status::accepted) {
  return Exam{.id = "E1",
              .subject = "Calculus",
              .date = std::move(date),
              .start = std::move(start),
              .end = std::move(end),
              .status = status};
}

class ExamRowTest : public AppModelTest {
protected:
  Date today() const { return model->clock->dayStart(0); }
  // The row takes its exam from the model at each drawing, not from the argument, so a grade saved
  // through the alert shows up in the same tester. Showing another exam replaces the whole list.
  std::unique_ptr<ViewTester> show(const Exam& exam, bool tint = true) {
    model->exams.setItems({exam});
    return std::make_unique<ViewTester>([this, tint](ViewContext&) {
      return shownWith(ExamRow{.exam = model->exams.items().front(), .tint = tint, .today = today()}.body(), *model,
                       Layout::compact);
    });
  }
};

// Minutes count from midnight, so an exam ending at 11:00 is over at 660 but not at 659. Without
// an end the start decides (14:00 is 840), and without either the exam stays closed through minute
// 1439 of its day. An empty start counts as minute 0. A pending exam or an unreadable date is
// never gradable.
TEST_F(ExamRowTest, AnExamIsGradableOnceItIsOver) {
  const struct {
    Exam exam;
    int minute;
    bool gradable;
  } cases[] = {
      {examOn("2025-03-09", std::nullopt, std::nullopt), 0, true},
      {examOn("2025-03-09", std::nullopt, std::nullopt, Exam::Status::pending), 0, false},
      {examOn("2025-03-10", "09:00", "11:00"), 659, false},
      {examOn("2025-03-10", "09:00", "11:00"), 660, true},
      {examOn("2025-03-10", "14:00", std::nullopt), 840, true},
      {examOn("2025-03-10", "14:00", std::nullopt), 839, false},
      {examOn("2025-03-10", std::nullopt, std::nullopt), 1439, false},
      {examOn("2025-03-10", "", std::nullopt), 0, true},
      {examOn("2025-03-10", "09:00", "11:00", Exam::Status::pending), 1439, false},
      {examOn("2025-03-11", "09:00", "11:00"), 1439, false},
      {examOn("not a day", "09:00", "11:00"), 1439, false},
  };
  for (const auto& each : cases)
    EXPECT_EQ(ExamRow::gradable(each.exam, today(), each.minute), each.gradable)
        << each.exam.date << " " << each.minute;
}

// From 2025-03-10 it is 365 days to the same date in 2026 and 35 more to April 14, hence 400. Past
// and malformed dates give no text.
TEST_F(ExamRowTest, TheDaysLeftCountCalendarDays) {
  const struct {
    std::string date;
    std::optional<std::string> text;
  } cases[] = {{"2025-03-09", std::nullopt}, {"2025-03-10", "Today"},       {"2025-03-11", "Tomorrow"},
               {"2025-03-12", "in 2 days"},  {"2026-04-14", "in 400 days"}, {"2025-3-1x", std::nullopt}};
  for (const auto& each : cases)
    EXPECT_EQ(ExamRow::daysLeftText(examOn(each.date, std::nullopt, std::nullopt), today()), each.text) << each.date;
}

// The stored grade has at most ten characters: "excellent work" keeps its first ten, the last
// being the space, which stays because nothing trims after the cut. The comma in "15,5" is kept as
// typed. Spaces alone store no grade, not an empty string.
TEST_F(ExamRowTest, AGradeIsTypedTrimmedAndCutAndCanBeCleared) {
  auto tester = show(examOn("2025-03-09", "09:00", "11:00"));
  EXPECT_TRUE(tester->shows("Add grade"));
  EXPECT_FALSE(tester->shows("Today"));
  tester->tap(ViewTester::label("Add grade"));
  tester->type(ViewTester::label("e.g. 15.5"), " 15,5 ");
  tester->tap(ViewTester::text("Save"));
  EXPECT_EQ(model->exams.items().front().grade, "15,5");
  EXPECT_TRUE(tester->exists(ViewTester::label("Grade 15,5")));

  tester->tap(ViewTester::label("Grade 15,5"));
  tester->type(ViewTester::label("e.g. 15.5"), "excellent work");
  tester->tap(ViewTester::text("Save"));
  EXPECT_EQ(model->exams.items().front().grade, "excellent ");
  EXPECT_TRUE(tester->exists(ViewTester::label("Grade excellent")));

  tester->tap(ViewTester::label("Grade excellent"));
  tester->type(ViewTester::label("e.g. 15.5"), "   ");
  tester->tap(ViewTester::text("Save"));
  EXPECT_EQ(model->exams.items().front().grade, std::nullopt);
  EXPECT_TRUE(tester->shows("Add grade"));
}

TEST_F(ExamRowTest, CancellingTheAlertStoresNothing) {
  auto tester = show(examOn("2025-03-08", std::nullopt, std::nullopt));
  tester->tap(ViewTester::label("Add grade"));
  tester->type(ViewTester::label("e.g. 15.5"), "18");
  tester->tap(ViewTester::text("Cancel"));
  EXPECT_EQ(model->exams.items().front().grade, std::nullopt);
}

TEST_F(ExamRowTest, AnUpcomingExamShowsItsTimesAndDaysAndOpensTheSheet) {
  Exam exam = examOn("2025-03-12", "09:00", "11:00");
  exam.type = "Midterm";
  exam.room = "B 2.14";
  exam.flagged = true;
  auto tester = show(exam);
  EXPECT_TRUE(tester->shows("in 2 days"));
  EXPECT_TRUE(tester->shows("09:00\u201311:00"));
  EXPECT_TRUE(tester->shows("Midterm"));
  EXPECT_TRUE(tester->shows("B 2.14"));
  EXPECT_TRUE(tester->shows("Check"));
  EXPECT_FALSE(tester->shows("Add grade"));
  tester->tap(ViewTester::text("Calculus"));
  // Asserted, not expected, because the next line reads through the pointer.
  ASSERT_TRUE(model->sheet.get());
  EXPECT_EQ(model->sheet.get()->id(), "exam-E1");
}

// Both locales show the same date, a Wednesday in March, so text kept from the first drawing would
// appear in the second.
TEST_F(ExamRowTest, TheDateBadgeFollowsTheDevicesLocale) {
  const std::string zone = deviceTimeZoneId();
  const std::string locale = deviceLocaleId();
  EXPECT_TRUE(show(examOn("2025-03-12", "09:00", "11:00"))->shows("Mar"));
  setDeviceTimeZoneAndLocale(zone, "de_DE");
  const std::vector<std::string> german = show(examOn("2025-03-12", "09:00", "11:00"))->shownTexts();
  // The locale is put back before the texts are examined, since later tests share the device
  // settings. That is why the texts are copied out first.
  setDeviceTimeZoneAndLocale(zone, locale);
  EXPECT_NE(std::find(german.begin(), german.end(), "Mi"), german.end())
      << "a badge formatted before the change is not shown again";
  EXPECT_NE(std::find(german.begin(), german.end(), "M\u00e4r"), german.end());
}

}  // namespace
}  // namespace quorvel
