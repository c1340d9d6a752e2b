/*
 * Drives the sheet as a user would: it stores a class or event, opens its occurrence on a fixed
 * Monday, taps buttons by their title and checks the sentence, the strike-through and the exact
 * button list after each tap. The model is the fixture's, so a test can also change the store
 * directly or read which sheet was presented. Mostly one opened sheet is kept through a whole
 * chain of taps, which proves that it follows the store without being reopened.
 */
#include "screens/11-week/occurrence_sheet.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/day_key.h"
#include "model/occurrences.h"
#include "model/schedule_store.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::lesson;
using testing::shownWith;

// The lessons below are created for day 0, which falls on this date.
const Date monday = *dayFormatter().parse("2025-03-10");

class OccurrenceSheetTest : public AppModelTest {
protected:
  // The view under test; each call of `open` replaces it, and the helpers below read from it, so a
  // test must open something first.
  std::unique_ptr<ViewTester> tester;

  // Expands the day from the model as it stands, so classes and events must be stored before the
  // call. An unknown id throws with its name instead of handing back an empty occurrence.
  Occurrence occurrenceOf(const std::string& itemID, Date date = monday) const {
    for (const Occurrence& occurrence :
         expandOccurrences(date, model->schedule.classes(), model->schedule.overrides.snapshot()))
      if (occurrence.item.id == itemID) return occurrence;
    throw std::logic_error("no occurrence " + itemID);
  }
  void open(const Occurrence& occurrence) {
    // The occurrence is captured by value because the builder can run again after `open` has
    // returned.
    tester = std::make_unique<ViewTester>(
        [this, occurrence](ViewContext&) { return shownWith(OccurrenceSheet(occurrence), *model, Layout::compact); });
  }
  // Walks the drawn tree depth first, so the titles come back in the order of the tree. Only the
  // first text inside a button counts, and a button without text is left out.
  std::vector<std::string> buttons() const {
    std::vector<std::string> titles;
    const std::function<void(const ResolvedNode&)> walk = [&](const ResolvedNode& node) {
      if (node.node->kind == NodeKind::button)
        if (const ResolvedNode* text =
                testing::findNode(node, [](const ResolvedNode& inner) { return inner.node->kind == NodeKind::text; }))
          titles.push_back(text->node->text);
      for (const ResolvedNode& child : node.children) walk(child);
    };
    walk(*tester->viewSession().tree().root);
    return titles;
  }
  bool struckTitle(const std::string& title) const {
    return tester->find(ViewTester::text(title)).node->style.strikethrough;
  }
};

TEST_F(OccurrenceSheetTest, AnOrdinaryClassCanBeSkippedAndRestoredInPlace) {
  ClassItem maths = lesson("MATHS", "Maths", 0, "09:00", "10:30", "A1");
  // A lead of its own keeps the expected "30 min before" independent of the profile's defaults.
  maths.reminderLeads = std::vector<std::int64_t>{30};
  model->schedule.upsert(maths);
  open(occurrenceOf("MATHS"));
  EXPECT_TRUE(tester->shows("Only Monday, March 10. Your weekly schedule stays the same."));
  EXPECT_TRUE(tester->shows("30 min before"));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"I'm not going this day", "The class was cancelled",
                                                 "Change this day only", "Edit class in schedule"}));
  tester->tap(ViewTester::text("I'm not going this day"));
  EXPECT_TRUE(tester->shows("You marked this class as skipped on Monday, March 10."));
  EXPECT_TRUE(struckTitle("Maths"));
  EXPECT_FALSE(tester->shows("30 min before")) << "no reminders for a skipped day";
  EXPECT_EQ(buttons(),
            (std::vector<std::string>{"Restore this class", "The class was cancelled", "Edit class in schedule"}));
  // Cancelling a skipped class replaces its override, so "skipped" must not linger in the title or
  // in the buttons.
  tester->tap(ViewTester::text("The class was cancelled"));
  EXPECT_FALSE(struckTitle("Maths")) << "a cancelled class was not skipped";
  EXPECT_EQ(buttons(), (std::vector<std::string>{"Restore this class", "Edit class in schedule"}));
  tester->tap(ViewTester::text("Restore this class"));
  // Restoring has to leave no override behind; a leftover entry that merely looked like the usual
  // day would fail here.
  EXPECT_TRUE(model->schedule.overrides.items().empty());
  EXPECT_TRUE(tester->shows("Only Monday, March 10. Your weekly schedule stays the same."));
}

TEST_F(OccurrenceSheetTest, AClassSkippedByDefaultIsAttendedAndBackAgain) {
  ClassItem tutoring = lesson("TUT", "Tutoring", 0, "14:00", "15:00");
  tutoring.skipByDefault = true;
  model->schedule.upsert(tutoring);
  open(occurrenceOf("TUT"));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"I'm going this day", "Edit class in schedule"}));
  tester->tap(ViewTester::text("I'm going this day"));
  EXPECT_EQ(buttons().front(), "Back to not going");
  tester->tap(ViewTester::text("Back to not going"));
  EXPECT_TRUE(tester->shows(
      "You don't go to this class by default, so you count as free. Mark Monday, March 10 if you are going."));
}

TEST_F(OccurrenceSheetTest, AChangedDayAndADayOffOfferTheirWayBack) {
  model->schedule.upsert(lesson("LAW", "Law", 0, "09:00", "10:00"));
  model->schedule.overrides.setModified("LAW", monday, "11:00", "12:00", "B1");
  open(occurrenceOf("LAW"));
  EXPECT_TRUE(tester->shows("11:00 \u2013 12:00"));
  EXPECT_TRUE(tester->shows("Changed for Monday, March 10 only. Your weekly schedule stays the same."));
  // Index 3 comes after skip, cancel and change, and before the edit button.
  EXPECT_EQ(buttons().at(3), "Back to the usual time");
  tester->tap(ViewTester::text("Change this day only"));
  // `std::get` throws if a sheet of another kind was presented, so this line also checks the kind.
  const auto& change = std::get<AppSheet::ChangeDay>(model->sheet.get()->value);
  EXPECT_EQ(change.existing->start, "11:00");

  // The range covers the Monday while the changed time is still stored, so the sentence below also
  // shows that the day off takes precedence over the change.
  model->schedule.overrides.upsertRange(
      {.id = "r", .start = "2025-03-10", .end = "2025-03-14", .label = "Spring break"});
  open(occurrenceOf("LAW"));
  EXPECT_TRUE(tester->shows("No class on Monday, March 10 (Spring break)."));
  tester->tap(ViewTester::text("Manage days without class"));
  EXPECT_EQ(model->sheet.get(), AppSheet{AppSheet::Plain::planSettings});
}

TEST_F(OccurrenceSheetTest, ASkippedOrCancelledEventSaysSoAndComesBack) {
  // The event runs from Sunday to Tuesday, which makes the Monday a middle day with no start or
  // end of its own.
  model->schedule.overrides.upsertEvent(
      {.id = "Trip", .date = "2025-03-09", .title = "Trip", .start = "18:00", .end = "12:00", .endDate = "2025-03-11"});
  // The occurrence's item id is the event id in lower case behind a prefix, while the store goes
  // by the plain "Trip", as in the removal below.
  open(occurrenceOf("event-trip"));
  EXPECT_TRUE(tester->shows("This event goes on all of Monday, March 10."));
  EXPECT_TRUE(tester->shows("Sun, Mar 9 18:00 \u2192 Tue, Mar 11 12:00"));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"Edit event", "I'm not going", "The event was cancelled"}));

  tester->tap(ViewTester::text("I'm not going"));
  EXPECT_TRUE(
      tester->shows("You marked this event as not going on Monday, March 10. It stays here so the date is on "
                    "record, and your friends see you as free."));
  EXPECT_TRUE(struckTitle("Trip"));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"Edit event", "I'm going after all", "The event was cancelled"}));
  tester->tap(ViewTester::text("The event was cancelled"));
  EXPECT_TRUE(
      tester->shows("This event was cancelled on Monday, March 10. It stays here so the date is on record, and "
                    "your friends see you as free."));
  // This differs from a class, whose title loses its strike-through once it is cancelled.
  EXPECT_TRUE(struckTitle("Trip"));
  EXPECT_EQ(buttons(), (std::vector<std::string>{"Edit event", "The event is on again"}));
  tester->tap(ViewTester::text("The event is on again"));
  EXPECT_TRUE(tester->shows("This event goes on all of Monday, March 10."));
  EXPECT_FALSE(struckTitle("Trip"));

  // With the event gone, the day's expansion no longer has the occurrence, so the sheet falls back
  // to the copy it was opened with. That copy still has a time for the day but no event to act on,
  // hence no buttons and a plain 00:00 – 23:59.
  model->schedule.overrides.removeEvent("Trip");
  tester->settle();
  EXPECT_TRUE(buttons().empty()) << "a deleted event has no buttons left";
  EXPECT_TRUE(tester->shows("00:00 \u2013 23:59"));
}

TEST_F(OccurrenceSheetTest, TheButtonsAloneCanEndWithCancel) {
  model->schedule.upsert(lesson("ART", "Art", 0, "09:00", "10:00"));
  const Occurrence occurrence = occurrenceOf("ART");
  tester = std::make_unique<ViewTester>([this, occurrence](ViewContext&) {
    return shownWith(OccurrenceButtons(occurrence, CancelButton::shown), *model, Layout::compact);
  });
  EXPECT_EQ(buttons().back(), "Cancel");
  // The four actions of an ordinary class plus "Cancel".
  EXPECT_EQ(buttons().size(), 5u);
}

TEST(OccurrenceTextsTest, DayLabelsFollowTheLocaleAndLeaveOtherTextsAlone) {
  EXPECT_EQ(shortDayLabel("2025-12-14"), "Sun, Dec 14");
  // Text that does not parse as a day key must pass through untouched.
  EXPECT_EQ(shortDayLabel("someday"), "someday");
  EXPECT_EQ(longDateText(*dayFormatter().parse("2025-12-14")), "Sunday, December 14");
}

}  // namespace
}  // namespace quorvel
