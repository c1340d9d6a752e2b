/*
 * Checks the exams widget at fixed times of one day, 12 March, which the cases count as today. The
 * helpers build exams and wrap them with a time and a family into a view; a test then changes the
 * view's settings and compares either what its methods return or the texts its drawn body shows.
 * The first tests take the layers below the drawing one by one: day counts and countdowns, the
 * choice of coming exams, the graded past ones. The last one draws the prompts and the three
 * families. Each view holds its own entry and settings, so no case depends on an earlier one.
 */
#include "widgets/campus/exams_widget_view.h"

#include <gtest/gtest.h>

#include "intents/widget_entities.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/kit/kit_test_fixture.h"
#include "widgets/lock/lock_test_data.h"

namespace quorvel {
namespace {

// Passing std::nullopt makes an exam without a start or an end, while leaving the arguments out
// gives 09:00 to 11:00. The room comes from lockExam, and the detail texts below expect it to be
// A1.
Exam examOn(std::string date, std::optional<std::string> start = "09:00", std::optional<std::string> end = "11:00",
            std::string subject = "Chemistry") {
  return lockExam(std::move(date), std::move(start), std::move(end), std::move(subject));
}

// The settings keep their defaults here. A test that needs others changes the returned view before
// it asks for anything.
ExamsWidgetView examsAt(Date date, std::vector<Exam> exams, WidgetFamily family = WidgetFamily::systemSmall) {
  return {.family = family, .entry = lockEntry(date, {.exams = std::move(exams)})};
}

// The date is joined to the subject so that exams of one subject on different days can be told
// apart. Two on the same day still read alike, which is why a list below expects the same
// Chemistry text twice.
std::vector<std::string> subjectsOf(const std::vector<Exam>& exams) {
  std::vector<std::string> subjects;
  for (const Exam& exam : exams) subjects.push_back(exam.subject + " " + exam.date);
  return subjects;
}

class ExamsWidgetViewTest : public WidgetKitTest {};

// Days are calendar days, not spans of 24 hours: 08:00 tomorrow seen at 23:59 is eight hours off
// and still counts as 1. The start minute itself already reads "Now". An exam without a start
// stays "Today" even at 22:00, and a date that can't be read counts as today.
TEST_F(ExamsWidgetViewTest, DayCountsCountdownsAndTheBigCountdownFollowTheEntry) {
  struct Case {
    const char* name;
    Exam exam;
    int hour, minute;
    int days;
    std::string countdown;
    ExamsWidgetView::Hero hero;
  };
  const std::vector<Case> cases{
      {"today, ahead", examOn("2025-03-12", "14:00", "16:00"), 10, 0, 0, "Today", {"14:00", "today"}},
      {"today, running", examOn("2025-03-12", "14:00", "16:00"), 14, 0, 0, "Now", {"Now", "till 16:00"}},
      {"running without an end", examOn("2025-03-12", "09:00", std::nullopt), 10, 59, 0, "Now", {"Now", std::nullopt}},
      {"today without a start",
       examOn("2025-03-12", std::nullopt, std::nullopt),
       22,
       0,
       0,
       "Today",
       {"Today", std::nullopt}},
      {"tomorrow at 08:00 seen at 23:59",
       examOn("2025-03-13", "08:00", std::nullopt),
       23,
       59,
       1,
       "Tomorrow",
       {"1", "day"}},
      {"twelve days", examOn("2025-03-24"), 12, 0, 12, "in 12 days", {"12", "days"}},
      {"a date that does not read",
       examOn("someday", std::nullopt, std::nullopt),
       12,
       0,
       0,
       "Today",
       {"Today", std::nullopt}},
  };
  for (const Case& each : cases) {
    const ExamsWidgetView view = examsAt(lockAt(each.hour, each.minute), {each.exam});
    EXPECT_EQ(view.entry.daysUntil(each.exam), each.days) << each.name;
    EXPECT_EQ(view.entry.countdownText(each.exam), each.countdown) << each.name;
    EXPECT_EQ(view.hero(each.exam), each.hero) << each.name;
  }
  // A date that can't be read is handed back as it was stored instead of being formatted.
  EXPECT_EQ(examDateText(examOn("someday"), examDateStyle), "someday");
  EXPECT_EQ(examDetail(examOn("2025-03-24")), "09:00\u201311:00 \u00B7 A1");
  // An end without a start prints no time, which leaves the room alone.
  Exam endOnly = examOn("2025-03-24", std::nullopt, "11:00");
  EXPECT_EQ(examDetail(endOnly), "A1");
  // An empty room counts as no room. With no time either, the result is nullopt rather than an
  // empty string, so the caller can leave the line out.
  endOnly.room = "";
  EXPECT_EQ(examDetail(endOnly), std::nullopt);
}

// Each case takes the same six exams and changes the hour, the range or the subjects. The exam at
// 09:00 without an end is still listed at 10:00 and gone at 11:00, so it is taken to last two
// hours, in line with the "Now" at 10:59 in the test above.
TEST_F(ExamsWidgetViewTest, TheShownExamsFollowTheEndTheSubjectsAndTheRange) {
  Exam spaced = examOn("2025-03-20", "09:00", "11:00", "Algebra");
  // The space at the end is part of the test: the key lowers the case of the code but keeps the
  // space, giving "mat1 |algebra". A trimmed key would no longer match the stored choice.
  spaced.code = "MAT1 ";
  // The list runs from yesterday to 31 days ahead. From 12 March, 19 days are left in the month,
  // so 11 April is day 30 and 12 April is day 31, one on each side of the month range's edge.
  const std::vector<Exam> stored{examOn("2025-03-11"),
                                 examOn("2025-03-12", "09:00", std::nullopt),
                                 examOn("2025-03-12", std::nullopt, std::nullopt),
                                 spaced,
                                 examOn("2025-04-11", "09:00", "11:00", "Physics"),
                                 examOn("2025-04-12", "09:00", "11:00", "Physics")};
  struct Case {
    const char* name;
    int hour;
    WExamRange range;
    std::optional<std::vector<std::string>> subjects;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases{
      {"all coming up, before the morning exam ends",
       10,
       WExamRange::all,
       std::nullopt,
       {"Chemistry 2025-03-12", "Chemistry 2025-03-12", "Algebra 2025-03-20", "Physics 2025-04-11",
        "Physics 2025-04-12"}},
      {"the morning exam over, the all-day one stays",
       11,
       WExamRange::all,
       std::nullopt,
       {"Chemistry 2025-03-12", "Algebra 2025-03-20", "Physics 2025-04-11", "Physics 2025-04-12"}},
      {"30 days: the 30th day in, the 31st out",
       11,
       WExamRange::month,
       std::nullopt,
       {"Chemistry 2025-03-12", "Algebra 2025-03-20", "Physics 2025-04-11"}},
      {"one subject by its key, the code's inner space kept",
       11,
       WExamRange::all,
       std::vector<std::string>{"mat1 |algebra"},
       {"Algebra 2025-03-20"}},
      {"an empty choice is every subject",
       11,
       WExamRange::month,
       std::vector<std::string>{},
       {"Chemistry 2025-03-12", "Algebra 2025-03-20", "Physics 2025-04-11"}},
  };
  for (const Case& each : cases) {
    ExamsWidgetView view = examsAt(lockAt(each.hour, 0), stored);
    view.config.range.value = each.range;
    // No value leaves the setting at its default, while an empty list is set explicitly. The two
    // are kept apart because both must lead to every subject being shown.
    if (each.subjects) {
      view.config.subjects.value = std::vector<ExamSubjectEntity>{};
      for (const std::string& id : *each.subjects) view.config.subjects.value->push_back({.id = id});
    }
    EXPECT_EQ(subjectsOf(view.shownExams()), each.shown) << each.name;
  }
  EXPECT_EQ(subjectKey(spaced), "mat1 |algebra");
  const ExamsWidgetView view = examsAt(lockAt(11, 0), stored);
  // At 11:00 the morning exam is over and yesterday's is past, so the one exam without a start is
  // counted. Algebra, eight days ahead, falls outside.
  EXPECT_EQ(view.thisWeekCount(), 1);
}

// A result needs a grade that isn't empty and an exam that is over. The list itself has no limit
// of three, as the four expected here show; that limit belongs to the drawing.
TEST_F(ExamsWidgetViewTest, TheLatestResultsAreTheGradedPastExamsLatestFirst) {
  std::vector<Exam> stored;
  for (const char* date : {"2025-02-01", "2025-02-10", "2025-02-20", "2025-03-01", "2025-03-12"}) {
    stored.push_back(examOn(date, "09:00", "10:00", std::string("Exam ") + date));
    stored.back().grade = "17";
  }
  // Moves today's exam past the noon of the view. It carries a grade but isn't over yet, so it
  // must stay out of the results.
  stored.back().start = "13:00";
  stored.back().end = "14:00";
  // Both inserts go near the front, so the exams stay in date order and the second insert lands at
  // index 2, where the grade is then blanked.
  stored.insert(stored.begin() + 1, examOn("2025-02-05", "09:00", "10:00", "Ungraded"));
  stored.insert(stored.begin() + 2, examOn("2025-02-06", "09:00", "10:00", "Blank grade"));
  stored[2].grade = "";
  const ExamsWidgetView view = examsAt(lockAt(12, 0), stored, WidgetFamily::systemLarge);
  EXPECT_EQ(subjectsOf(view.latestResults()),
            (std::vector<std::string>{"Exam 2025-03-01 2025-03-01", "Exam 2025-02-20 2025-02-20",
                                      "Exam 2025-02-10 2025-02-10", "Exam 2025-02-01 2025-02-01"}));

  // Only today's exam is to come: the large family lists three results under it, unless grades are off.
  ViewTester large = drawn([view] { return view.body(); });
  for (const char* text :
       {"No other exams coming up.", "Latest results", "Exam 2025-03-01", "Exam 2025-02-20", "Exam 2025-02-10"})
    EXPECT_TRUE(large.shows(text)) << text;
  // The oldest of the four results is the one cut by the limit of three.
  EXPECT_FALSE(large.shows("Exam 2025-02-01"));
  ExamsWidgetView noGrades = view;
  noGrades.config.grades.value = false;
  ViewTester plain = drawn([noGrades] { return noGrades.body(); });
  EXPECT_FALSE(plain.shows("Latest results"));
}

// The prompts depend on why the list is empty: nothing stored, everything past, a range with
// nothing in it, or chosen subjects without exams.
TEST_F(ExamsWidgetViewTest, TheWidgetAsksForAScanSaysWhenNothingIsLeftOrDrawsItsFamily) {
  const std::vector<Exam> past{examOn("2025-03-01")};
  std::vector<Exam> five;
  for (const char* date : {"2025-03-13", "2025-03-14", "2025-03-17", "2025-03-24", "2025-03-31"})
    five.push_back(examOn(date, "09:00", "11:00", std::string("Subject ") + date));
  struct Case {
    const char* name;
    ExamsWidgetView view;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  ExamsWidgetView chosen = examsAt(lockAt(12, 0), past, WidgetFamily::systemMedium);
  // A key is the code, a bar and the subject, so nothing before the bar means Physics without a
  // code. The stored Chemistry exam doesn't match it.
  chosen.config.subjects.value = std::vector<ExamSubjectEntity>{{.id = "|physics"}};
  ExamsWidgetView month = examsAt(lockAt(12, 0), past, WidgetFamily::systemMedium);
  month.config.range.value = WExamRange::month;
  ExamsWidgetView large = examsAt(lockAt(12, 0), five, WidgetFamily::systemLarge);
  // The medium family draws the next exam and three more, so five exams leave "+1 more" and the
  // fifth stays hidden. The large one counts 13, 14 and 17 March as this week: seen from a
  // Wednesday, the following Monday is still in, so the count doesn't stop at the weekend.
  const std::vector<Case> cases{
      {"small, nothing stored",
       examsAt(lockAt(12, 0), {}),
       {"Every exam, counted down", "Scan your exam calendar."},
       {"Scan exam calendar"}},
      {"medium, nothing stored",
       examsAt(lockAt(12, 0), {}, WidgetFamily::systemMedium),
       {"Every exam, counted down", "Scan your exam calendar (photos or a PDF) and we find the exams of your subjects.",
        "Scan exam calendar"},
       {}},
      {"all in the past", examsAt(lockAt(12, 0), past), {"No exams coming up", "All done for now."}, {}},
      {"in the past, the next 30 days", month, {"No exams coming up", "Nothing in the next 30 days."}, {}},
      {"none of the chosen subjects", chosen, {"No more exams of these subjects"}, {}},
      {"small with five",
       examsAt(lockAt(12, 0), five),
       {"Next exam", "5 to go", "1", "day", "Subject 2025-03-13", "09:00\u201311:00 \u00B7 A1"},
       {}},
      {"small with one", examsAt(lockAt(12, 0), {five[0]}), {"Next exam", "Subject 2025-03-13"}, {"1 to go"}},
      {"medium with five",
       examsAt(lockAt(12, 0), five, WidgetFamily::systemMedium),
       {"Next exam", "Then", "Subject 2025-03-14", "Subject 2025-03-17", "Subject 2025-03-24", "+1 more", "in 2 days"},
       {"Subject 2025-03-31"}},
      {"medium with one",
       examsAt(lockAt(12, 0), {five[0]}, WidgetFamily::systemMedium),
       {"After that", "No other exams"},
       {"Then"}},
      {"large with five",
       large,
       {"Exams", "3 this week \u00B7 5 to go", "Later", "Subject 2025-03-14", "in 12 days"},
       {"No other exams coming up."}},
  };
  // The view is copied into the closure, so what is drawn doesn't rely on the loop's reference.
  for (const Case& each : cases) {
    ViewTester tester = drawn([view = each.view] { return view.body(); });
    for (const std::string& text : each.shown) EXPECT_TRUE(tester.shows(text)) << each.name << ": " << text;
    for (const std::string& text : each.hidden) EXPECT_FALSE(tester.shows(text)) << each.name << ": " << text;
  }
}

}  // namespace
}  // namespace quorvel
