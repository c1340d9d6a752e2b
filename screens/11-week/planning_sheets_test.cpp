// The plan sheet shell and the change of one day.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/day_key.h"
#include "model/schedule_store.h"
#include "screens/11-week/change_day_sheet.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::lesson;
using testing::shownWith;
using testing::typeTime;

class PlanSheetShellTest : public AppModelTest {};

// One tester lives through the whole test. Its builder captures `layout` and `onConfirm` by
// reference and reads them on each render, but neither is observed, so every change to them needs
// a `rerender` before the next check.
TEST_F(PlanSheetShellTest, EachLayoutConfirmsItsOwnWayAndWithoutAnActionNotAtAll) {
  int confirmed = 0;
  Layout layout = Layout::compact;
  std::function<void()> onConfirm = [&] { ++confirmed; };
  ViewTester tester([&](ViewContext&) {
    return shownWith(PlanSheetShell{.title = "Change this day", .onConfirm = onConfirm, .content = {}}.body(), *model,
                     layout);
  });
  tester.tap(ViewTester::label("Done"));
  EXPECT_EQ(confirmed, 1);
  // "Save" is the fallback title of the wide layout's button; the compact toolbar has a control
  // labelled "Done" instead.
  EXPECT_FALSE(tester.exists(ViewTester::text("Save")));
  layout = Layout::wide;
  testing::rerender(tester);
  EXPECT_FALSE(tester.exists(ViewTester::label("Close")));
  tester.tap(ViewTester::text("Save"));
  EXPECT_EQ(confirmed, 2);
  // An empty function counts as no action, so the confirm control goes away in the wide layout
  // and, further down, in the compact one.
  onConfirm = nullptr;
  testing::rerender(tester);
  EXPECT_FALSE(tester.exists(ViewTester::text("Save")));
  layout = Layout::compact;
  testing::rerender(tester);
  EXPECT_FALSE(tester.exists(ViewTester::label("Done")));

  // The shell holds no sheet of its own: closing acts on the model's current sheet. One is
  // presented here with panel work under its id, so that there is something to forget.
  model->presentSheet(AppSheet{AppSheet::Plain::planSettings});
  model->setPanelWork(AppSheet{AppSheet::Plain::planSettings}.id(), AppModel::PanelWork::ready);
  tester.tap(ViewTester::label("Close"));
  EXPECT_EQ(model->sheet.get(), std::nullopt);
  EXPECT_TRUE(model->panelWork.get().empty()) << "the closed sheet is forgotten, not parked";
}

class ChangeDaySheetTest : public AppModelTest {
protected:
  ClassItem base = lesson("MATHS", "Maths", 1, "09:00", "10:30", "A1");
  Date tuesday = *dayFormatter().parse("2025-03-11");
  std::optional<ClassOverride> existing;
  std::unique_ptr<ViewTester> tester;

  // Presents the sheet in the model as well as rendering it, so a test can tell by `model->sheet`
  // whether saving closed it. Set `existing` before the call. Calling it again starts over with a
  // fresh tester and fresh fields.
  void open() {
    model->presentSheet(AppSheet{AppSheet::ChangeDay{.item = base, .date = tuesday, .existing = existing}});
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(ChangeDaySheet(base, tuesday, existing), *model, Layout::compact); });
  }
  const std::vector<ClassOverride>& overrides() const { return model->schedule.overrides.items(); }
  std::string room() const {
    return tester->find(ViewTester::label("Room")).node->payloadAs<TextFieldPayload>()->text.get();
  }
};

TEST_F(ChangeDaySheetTest, ADifferentTimeOrRoomIsKeptForThatDayOnly) {
  model->schedule.upsert(base);
  open();
  EXPECT_TRUE(tester->shows("Maths \u00B7 Tuesday, March 11"));
  EXPECT_FALSE(tester->exists(ViewTester::text("Back to the usual time")));
  typeTime(*tester, "Start", "11:00");
  typeTime(*tester, "End", "12:00");
  tester->type(ViewTester::label("Room"), "  B2 ");
  tester->tap(ViewTester::label("Done"));
  ASSERT_EQ(overrides().size(), 1u);
  EXPECT_EQ(overrides()[0].kind, "modified");
  // The class was made with the id "MATHS"; the stored change carries it in lower case.
  EXPECT_EQ(overrides()[0].classID, "maths");
  EXPECT_EQ(overrides()[0].date, "2025-03-11");
  EXPECT_EQ(overrides()[0].start, "11:00");
  // Typed as "  B2 " and stored without the spaces around it.
  EXPECT_EQ(overrides()[0].room, "B2");
  EXPECT_EQ(model->schedule.classes()[0].start, "09:00") << "the weekly class stays";
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

TEST_F(ChangeDaySheetTest, AnEndNotAfterTheStartIsRefusedAndNothingIsStored) {
  // An equal start and end is refused, and so is 23:00 to 01:00: the times are compared within one
  // day, so a class can't run past midnight.
  const std::pair<const char*, const char*> cases[] = {{"09:00", "09:00"}, {"23:00", "01:00"}};
  for (const auto& [start, end] : cases) {
    open();
    typeTime(*tester, "Start", start);
    typeTime(*tester, "End", end);
    tester->tap(ViewTester::label("Done"));
    EXPECT_TRUE(tester->shows("End time must be after the start time.")) << start;
    EXPECT_FALSE(tester->shows("Only this day changes. Your weekly schedule stays the same."));
    EXPECT_TRUE(overrides().empty());
    // A refused save leaves the sheet open with the error in place of the usual hint, so the times
    // can still be corrected.
    EXPECT_TRUE(model->sheet.get().has_value());
  }
}

TEST_F(ChangeDaySheetTest, AChangedDayStartsFromItsChangeAndCanGoBack) {
  // The change has a start and a room but no end, so the sheet must also open from a partly filled
  // one.
  model->schedule.overrides.setModified(base.id, tuesday, "13:00", std::nullopt, "C3");
  existing = overrides()[0];
  open();
  EXPECT_EQ(room(), "C3");
  tester->tap(ViewTester::text("Back to the usual time"));
  EXPECT_TRUE(overrides().empty());

  // Saving the usual values removes the change just as the button does.
  model->schedule.overrides.setModified(base.id, tuesday, "13:00", "14:00", "C3");
  existing = overrides()[0];
  open();
  // These are the values of `base`, 09:00 to 10:30 in A1. With nothing left that differs from the
  // weekly class, saving removes the stored change.
  typeTime(*tester, "Start", "09:00");
  typeTime(*tester, "End", "10:30");
  tester->type(ViewTester::label("Room"), "A1");
  tester->tap(ViewTester::label("Done"));
  EXPECT_TRUE(overrides().empty());
}

TEST_F(ChangeDaySheetTest, ASkippedDayIsNoChangeButIsReplacedByOne) {
  model->schedule.overrides.markSkipped(base.id, tuesday);
  existing = overrides()[0];
  open();
  // A skip has no room or times to start from, so the fields show the weekly class, and there is
  // no change to go back from.
  EXPECT_EQ(room(), "A1");
  EXPECT_FALSE(tester->exists(ViewTester::text("Back to the usual time")));
  // The comparison sees the text as typed, so " A1 " differs from "A1", while the stored room is
  // trimmed. The new change takes the place of the skip, which keeps the count at one.
  tester->type(ViewTester::label("Room"), " A1 ");
  tester->tap(ViewTester::label("Done"));
  ASSERT_EQ(overrides().size(), 1u);
  EXPECT_EQ(overrides()[0].kind, "modified") << "a room differing by spaces still counts as a change";
  EXPECT_EQ(overrides()[0].room, "A1");
}

}  // namespace
}  // namespace quorvel
