/*
 * Works the event sheet through its labelled controls and checks the overrides store, the model's
 * sheet and the messages shown. Each test adjusts the fixture's event and `isNew`, calls `open`,
 * and then edits, saves or deletes; a refused save must leave the store empty and its message
 * visible.
 */
#include "screens/11-week/event_sheet.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/schedule_store.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::shownWith;
using testing::typeTime;

class EventSheetTest : public AppModelTest {
protected:
  CalendarEvent event{.id = "EVENT-Id", .date = "2025-03-12", .title = "Trip", .start = "18:00", .end = "20:00"};
  bool isNew = true;
  std::unique_ptr<ViewTester> tester;

  void open() {
    // The model holds the sheet too, so a close shows as `model->sheet` turning empty. The tester
    // is replaced on each call, so the form starts again from `event`, which a save does not write
    // back to.
    model->presentSheet(AppSheet{AppSheet::Event{.event = event, .isNew = isNew}});
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(EventSheet(event, isNew), *model, Layout::compact); });
  }
  void pick(const std::string& picker, const std::string& day) { tester->select(ViewTester::label(picker), day); }
  void save() { tester->tap(ViewTester::label("Done")); }
  const DatePickerPayload& datePicker(const std::string& title) {
    return *tester->find(ViewTester::label(title)).node->payloadAs<DatePickerPayload>();
  }
  const std::vector<CalendarEvent>& stored() const { return model->schedule.overrides.events(); }
};

TEST_F(EventSheetTest, AnEventOverTwoDaysIsSavedWithItsLastDay) {
  open();
  EXPECT_EQ(testing::barTitle(*tester), "New event");
  EXPECT_TRUE(tester->shows("To end on another day, change the end date."));
  EXPECT_EQ(datePicker("Ends").minimum, "2025-03-12");
  EXPECT_EQ(datePicker("Ends").maximum, "2025-04-11") << "31 days at most";
  pick("Ends", "2025-03-13");
  typeTime(*tester, "End time", "10:00");
  EXPECT_TRUE(tester->shows("2 days, until Thu, Mar 13 at 10:00."));
  // Three spaces trim to nothing, so the title falls back to "Event"; the tab and the space around
  // "Hall" go too.
  tester->type(ViewTester::label("Title"), "   ");
  tester->type(ViewTester::label("Room or place"), "\tHall ");
  save();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].endDate, "2025-03-13");
  EXPECT_EQ(stored()[0].end, "10:00") << "a multi-day event may end earlier in the day than it starts";
  EXPECT_EQ(stored()[0].title, "Event");
  EXPECT_EQ(stored()[0].room, "Hall");
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(EventSheetTest, AllDaySwitchesTheTimesAndGivesThemBack) {
  open();
  tester->toggle(ViewTester::text("All day"), SwitchTo::on);
  EXPECT_FALSE(tester->exists(ViewTester::text("Start time")));
  tester->toggle(ViewTester::text("All day"), SwitchTo::off);
  save();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].start, "18:00");
  EXPECT_EQ(stored()[0].end, "20:00");

  // An event that opens as all day has no earlier times to give back, so switching off falls to
  // 10:00 to 11:00. The id is unchanged, so the save replaces the first one.
  event.start = "00:00";
  event.end = "23:59";
  open();
  EXPECT_FALSE(tester->exists(ViewTester::text("Start time"))) << "typed all-day times are all day";
  tester->toggle(ViewTester::text("All day"), SwitchTo::off);
  save();
  EXPECT_EQ(stored()[0].start, "10:00");
  EXPECT_EQ(stored()[0].end, "11:00");
}

TEST_F(EventSheetTest, MovingTheFirstDayKeepsTheLengthAndTheLastDayCanEndIt) {
  event.endDate = "2025-03-14";
  isNew = false;
  open();
  EXPECT_EQ(testing::barTitle(*tester), "Edit event");
  // The two extra days move along with the start, taking the end from 14 to 22 March; choosing the
  // first day as the last then drops the end date.
  pick("Starts", "2025-03-20");
  EXPECT_TRUE(tester->shows("3 days, until Sat, Mar 22 at 20:00."));
  pick("Ends", "2025-03-20");
  EXPECT_TRUE(tester->shows("To end on another day, change the end date."));
  save();
  EXPECT_EQ(stored()[0].date, "2025-03-20");
  EXPECT_EQ(stored()[0].endDate, std::nullopt);
}

TEST_F(EventSheetTest, TheSaveRefusesWhatCannotBeAndTheDaysClearTheMessage) {
  // This is 49 days after the first day, past the limit of 30. Choosing the first day as the last
  // clears the message and makes a one-day event, so the next save reaches the time check, where
  // an end equal to the 18:00 start fails.
  event.endDate = "2025-04-30";
  open();
  save();
  EXPECT_TRUE(tester->shows("An event can last up to 31 days."));
  EXPECT_TRUE(stored().empty());
  pick("Ends", "2025-03-12");
  EXPECT_FALSE(tester->shows("An event can last up to 31 days."));
  typeTime(*tester, "End time", "18:00");
  save();
  EXPECT_TRUE(tester->shows("End time must be after the start time. To end on another day, change the end date."));
  EXPECT_TRUE(stored().empty());
}

TEST_F(EventSheetTest, StatusAndDeleteOfAStoredEvent) {
  model->schedule.overrides.upsertEvent(event);
  isNew = false;
  open();
  tester->select(ViewTester::label("Status"), "cancelled");
  save();
  EXPECT_EQ(stored()[0].status, "cancelled");
  // `event` still has its old status, but deletion goes by id, so the stored cancelled event is
  // the one removed.
  open();
  tester->tap(ViewTester::text("Delete event"));
  EXPECT_TRUE(tester->shows("Delete this event?"));
  tester->tap(ViewTester::text("Keep it"));
  EXPECT_EQ(stored().size(), 1u);
  tester->tap(ViewTester::text("Delete event"));
  // Both buttons carry the same title: the tap before opened the dialog, and this one confirms in
  // it.
  tester->tap(ViewTester::text("Delete event"));
  EXPECT_TRUE(stored().empty());
}

TEST_F(EventSheetTest, ANewEventTakesThePendingNotice) {
  model->pendingEventNotice.set("Check the date we read");
  // An edited event must leave the notice in the model, or the next new event would miss it.
  isNew = false;
  open();
  EXPECT_FALSE(tester->shows("Check the date we read"));
  EXPECT_EQ(model->pendingEventNotice.get(), "Check the date we read");
  EXPECT_FALSE(tester->exists(ViewTester::text("Delete this event?")));
  isNew = true;
  open();
  EXPECT_TRUE(tester->shows("Check the date we read"));
  EXPECT_EQ(model->pendingEventNotice.get(), std::nullopt);
  EXPECT_FALSE(tester->exists(ViewTester::text("Delete event")));
}

}  // namespace
}  // namespace quorvel
