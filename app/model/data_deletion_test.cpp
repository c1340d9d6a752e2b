// Deleting the whole timetable or every exam on the device, with its confirmation.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/exam_store.h"
#include "model/schedule_store.h"
#include "model/shared_storage.h"

namespace quorvel {
namespace {

using DataDeletionTest = AppModelTest;

// Lessons differ by id alone; day 0 is Monday.
ClassItem lesson(std::string id) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = "Maths";
  item.day = 0;
  item.start = "09:00";
  item.end = "10:00";
  return item;
}

TEST_F(DataDeletionTest, DeletingTheTimetableKeepsEventsDaysOffAndTermButDropsTheDayChanges) {
  model->schedule.setClasses({lesson("C-1"), lesson("C-2")});
  // The skip belongs to class C-1, so it has to go with the classes, while the event, range and
  // term set below have no class and stay.
  model->schedule.overrides.markSkipped("C-1", appModelTestNow);
  CalendarEvent event;
  event.id = "EV-1";
  event.title = "Fair";
  model->schedule.overrides.setEvents({event});
  DayOffRange range;
  range.id = "R-1";
  model->schedule.overrides.setRanges({range});
  // Changed from the stored term and kept, so that the term after the deletion can be compared
  // with it as a whole.
  Term term = model->schedule.overrides.term();
  term.start = "2025-02-01";
  model->schedule.overrides.setTerm(term);
  std::vector<std::vector<ClassItem>> replaced;
  // Set after the classes are in place, so it records the deletions and not the setup.
  model->schedule.onReplace = [&](const std::vector<ClassItem>& classes) { replaced.push_back(classes); };

  model->deleteSchedule();
  EXPECT_TRUE(model->schedule.classes().empty());
  // Reads the storage itself: an empty list in memory alone would bring the classes back at the
  // next start.
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), std::vector<ClassItem>{}) << "saved empty";
  EXPECT_TRUE(model->schedule.overrides.items().empty());
  EXPECT_EQ(model->schedule.overrides.events().size(), 1u);
  EXPECT_EQ(model->schedule.overrides.ranges().size(), 1u);
  EXPECT_EQ(model->schedule.overrides.term(), term);
  EXPECT_EQ(model->toast.get()->text, "Schedule deleted");

  model->deleteSchedule();
  EXPECT_EQ(replaced, (std::vector<std::vector<ClassItem>>{{}, {}})) << "an empty timetable is reported again";
  // The clock has not moved since either deletion, so 2.4 s is the full time of the second
  // confirmation.
  clock->advance(2.4);
  EXPECT_FALSE(model->toast.get());
}

TEST_F(DataDeletionTest, DeletingAllExamsRemovesEveryIdInStoredOrderAndConfirmsEvenWithNone) {
  std::vector<std::vector<std::string>> removed;
  model->exams.onRemove = [&](const std::vector<std::string>& ids) { removed.push_back(ids); };
  // With no exams the store reports no removal, yet the confirmation still shows.
  model->deleteAllExams();
  EXPECT_TRUE(removed.empty()) << "nothing to remove";
  EXPECT_EQ(model->toast.get()->text, "Exams deleted");

  Exam first;
  first.id = "E-2";
  Exam second;
  second.id = "E-1";
  // E-2 stands before E-1, so a sorted list would differ from the stored order. Both ids must
  // arrive in one report.
  model->exams.setItems({first, second});
  model->deleteAllExams();
  EXPECT_EQ(removed, (std::vector<std::vector<std::string>>{{"E-2", "E-1"}}));
  EXPECT_TRUE(model->exams.items().empty());
  EXPECT_EQ(loadStoredArray<Exam>("quorvel.exams.v1"), std::vector<Exam>{});
}

}  // namespace
}  // namespace quorvel
