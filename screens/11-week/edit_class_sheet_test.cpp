/*
 * Drives the class sheet through its visible controls and checks what reaches the schedule store
 * and whether the model's sheet closes. The fixture holds the draft and the flags: a test changes
 * them, calls `open`, types and taps by label, and reads the result through `stored`. Review mode
 * also needs the test clock and the main queue to move on.
 */
#include "screens/11-week/edit_class_sheet.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/main_queue.h"
#include "platform/text/case_mapping.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::lesson;
using testing::shownWith;
using testing::typeTime;

// The fields are the input of the next `open`, so a test sets them first. The default draft has
// day 0, Monday, so a save without a tap on a weekday writes one class.
class EditClassSheetTest : public AppModelTest {
protected:
  ClassItem item = lesson("DRAFT-ID", "", 0, "09:00", "10:30");
  bool isNew = true;
  bool reviewing = false;
  Layout layout = Layout::compact;
  std::unique_ptr<ViewTester> tester;

  void open() {
    // The model gets the same sheet so that closing can be seen as `model->sheet` turning empty;
    // the view itself is built from the fields, not from the model. Each call makes a new tester,
    // so a second `open` starts from `item` again and not from what was typed before.
    model->presentSheet(AppSheet{AppSheet::EditClass{.item = item, .isNew = isNew, .reviewing = reviewing}});
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(EditClassSheet(item, isNew, reviewing), *model, layout); });
  }
  void save() { tester->tap(ViewTester::label(layout == Layout::wide ? "Save" : "Done")); }
  const std::vector<ClassItem>& stored() const { return model->schedule.classes(); }
};

TEST_F(EditClassSheetTest, ANewClassOnTwoDaysWritesOneClassPerDayAndCloses) {
  open();
  tester->type(ViewTester::label("Subject"), "Physics");
  tester->type(ViewTester::label("Room"), " B 12 ");
  // Monday is already chosen by the draft's day 0, so this tap adds day 2 and the save yields two
  // classes: day 0 under the draft's id and day 2 under a new upper-case UUID.
  tester->tap(ViewTester::label("Wednesday"));
  save();
  ASSERT_EQ(stored().size(), 2u);
  EXPECT_EQ(stored()[0].id, "DRAFT-ID");
  EXPECT_EQ(stored()[0].day, 0);
  EXPECT_EQ(stored()[1].day, 2);
  EXPECT_TRUE(isUUID(stored()[1].id));
  EXPECT_EQ(stored()[1].id, text::uppercased(stored()[1].id));
  for (const ClassItem& saved : stored()) {
    EXPECT_EQ(saved.subject, "Physics");
    EXPECT_EQ(saved.room, " B 12 ") << "the room is saved as typed";
    EXPECT_EQ(saved.start, "09:00");
    EXPECT_EQ(saved.end, "10:30");
  }
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(EditClassSheetTest, EditingAStoredClassMovesItAndRemovesNothing) {
  item.subject = "Law";
  model->schedule.upsert(item);
  model->schedule.upsert(lesson("other", "Art", 3, "12:00", "13:00"));
  isNew = false;
  open();
  // A tap on a weekday toggles it: Monday goes off and Tuesday on, which leaves day 1 alone. If
  // Monday stayed chosen, the save would write two classes.
  tester->tap(ViewTester::label("Monday"));
  tester->tap(ViewTester::label("Tuesday"));
  typeTime(*tester, "Start", "11:00");
  typeTime(*tester, "End", "12:15");
  save();
  ASSERT_EQ(stored().size(), 2u);
  EXPECT_EQ(stored()[0].id, "DRAFT-ID");
  EXPECT_EQ(stored()[0].day, 1);
  EXPECT_EQ(stored()[0].start, "11:00");
  EXPECT_EQ(stored()[0].end, "12:15");
  EXPECT_EQ(stored()[1].id, "other");
}

TEST_F(EditClassSheetTest, ASaveStopsAtTheFirstBadTimeAndAnyChangeOfATimeClearsTheMessage) {
  open();
  tester->tap(ViewTester::label("Monday"));
  tester->tap(ViewTester::text("Add another time"));
  EXPECT_TRUE(tester->shows("Time 1"));
  EXPECT_TRUE(tester->shows("Time 2"));
  save();
  EXPECT_TRUE(tester->shows("Pick at least one day for each time."));
  EXPECT_TRUE(stored().empty());
  // Going back to one time also counts as a change of a time, so the message goes, and the heading
  // turns from the numbered "Time 1" to "When".
  tester->tap(ViewTester::text("Remove this time"));
  EXPECT_FALSE(tester->shows("Pick at least one day for each time."));
  EXPECT_TRUE(tester->shows("When"));

  tester->tap(ViewTester::label("Monday"));
  typeTime(*tester, "End", "09:00");
  save();
  EXPECT_TRUE(tester->shows("End time must be after the start time."));
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(model->sheet.get().has_value(), true) << "the sheet stays open";
  tester->type(ViewTester::label("Subject"), "Stats");
  EXPECT_TRUE(tester->shows("End time must be after the start time.")) << "only a change of a time clears it";
  typeTime(*tester, "End", "11:00");
  EXPECT_FALSE(tester->shows("End time must be after the start time."));
}

TEST_F(EditClassSheetTest, TextsAreTrimmedTheirOwnWayAndABlankSubjectIsNamed) {
  open();
  tester->type(ViewTester::label("Subject"), "  \t ");
  tester->type(ViewTester::label("Teacher"), "\n Dr. Weber \n");
  tester->type(ViewTester::label("Note"), std::string(600, 'n'));
  // The limit applies while typing: the field already holds 500 of the 600 characters before the
  // save.
  EXPECT_EQ(tester->find(ViewTester::label("Note")).node->payloadAs<TextFieldPayload>()->text.get().size(), 500u);
  save();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].subject, "Untitled class");
  EXPECT_EQ(stored()[0].teacher, "Dr. Weber");
  EXPECT_EQ(stored()[0].notes, std::string(500, 'n'));
  EXPECT_FALSE(stored()[0].flagged);
}

TEST_F(EditClassSheetTest, DeleteAsksFirstAndRemovesOnlyThisClass) {
  item.subject = "";
  model->schedule.upsert(item);
  isNew = false;
  open();
  tester->tap(ViewTester::text("Delete class"));
  EXPECT_TRUE(tester->shows("Delete this class?"));
  EXPECT_TRUE(tester->shows("This class will be removed from every week."));
  tester->tap(ViewTester::text("Keep it"));
  EXPECT_EQ(stored().size(), 1u);
  tester->tap(ViewTester::text("Delete class"));
  // The row and the dialog's confirming button share a title, so the first tap opens the question
  // and the second answers it.
  tester->tap(ViewTester::text("Delete class"));
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(EditClassSheetTest, TheHexFieldSetsACustomColourOnlyWhenItReads) {
  open();
  EXPECT_EQ(tester->find(ViewTester::label("Hex")).node->payloadAs<TextFieldPayload>()->text.get(), "#FF6B4A");
  // Five digits do not make a colour, six do. The missing "#" and the lower case are accepted: the
  // class gets "#3D9BFF" while the field keeps the typed form.
  tester->type(ViewTester::label("Hex"), "3d9bf");
  tester->type(ViewTester::label("Hex"), "3d9bff");
  EXPECT_EQ(tester->find(ViewTester::label("Hex")).node->payloadAs<TextFieldPayload>()->text.get(), "3d9bff")
      << "the field keeps what was typed";
  save();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].customHex, "#3D9BFF");

  // The first save did not change the fixture's `item`, so this pass starts without a custom
  // colour and saves under the same id, replacing the stored class.
  open();
  tester->type(ViewTester::label("Hex"), "3d9bff");
  tester->tap(ViewTester::label("Sage"));
  EXPECT_EQ(tester->find(ViewTester::label("Hex")).node->payloadAs<TextFieldPayload>()->text.get(), "#34C77B");
  save();
  EXPECT_EQ(stored()[0].customHex, std::nullopt);
  EXPECT_EQ(stored()[0].color, SubjectColor::sage);
}

TEST_F(EditClassSheetTest, ATemplateFillsTheClassAndAnotherUndoesWhatTheFirstBrought) {
  ClassItem law = lesson("law", "Law", 1, "09:00", "10:00", "A1");
  law.color = SubjectColor::slate;
  model->schedule.upsert(law);
  // Art is stored without a room, so choosing it after Law has to bring back the draft's own room;
  // keeping "A1" would leave Law's room on an Art class.
  model->schedule.upsert(lesson("art", "Art", 2, "09:00", "10:00"));
  item.room = "Own room";
  open();
  tester->tap(ViewTester::text("Law"));
  EXPECT_EQ(tester->find(ViewTester::label("Room")).node->payloadAs<TextFieldPayload>()->text.get(), "A1");
  tester->tap(ViewTester::text("Art"));
  EXPECT_EQ(tester->find(ViewTester::label("Room")).node->payloadAs<TextFieldPayload>()->text.get(), "Own room");
  EXPECT_EQ(tester->find(ViewTester::label("Subject")).node->payloadAs<TextFieldPayload>()->text.get(), "Art");
}

TEST_F(EditClassSheetTest, SavingInReviewOpensTheNextFlaggedClassAfterAMoment) {
  std::vector<ClassItem> scanned;
  for (const char* id : {"one", "two", "three"}) {
    ClassItem read = lesson(id, id, 0, "09:00", "10:00");
    read.flagged = true;
    model->schedule.upsert(read);
    scanned.push_back(read);
  }
  item = scanned[0];
  isNew = false;
  reviewing = true;
  open();
  EXPECT_TRUE(tester->shows("Read from your photo, please double check."));
  save();
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_FALSE(model->schedule.classes()[0].flagged);
  // The next sheet opens from the main queue after a delay, so the test clock moves 0.45 s and the
  // queue then runs what is due. "one" lost its flag in the save, which makes "two" the next
  // flagged class.
  clock->advance(0.45);
  MainQueue::shared().runReady();
  ASSERT_TRUE(model->sheet.get().has_value());
  const auto& next = std::get<AppSheet::EditClass>(model->sheet.get()->value);
  EXPECT_EQ(next.item.id, "two");
  EXPECT_TRUE(next.reviewing);
}

}  // namespace
}  // namespace quorvel
