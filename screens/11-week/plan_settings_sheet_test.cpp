/*
 * Drives the plan settings sheet through its rendered controls and checks the stored result right
 * after each one, because every change is written at once. The fixture mounts the sheet on the
 * test model, the taps and picks go through the view tester, and the assertions read the term and
 * the ranges back from the schedule's overrides. A hook collects each reported term, which lets a
 * test tell a write from no write. The date text is checked on its own, without a model.
 */
#include "screens/11-week/plan_settings_sheet.h"

#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "model/schedule_store.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {
namespace {

using testing::Layout;
using testing::shownWith;

class PlanSettingsSheetTest : public AppModelTest {
protected:
  std::vector<Term> reported;
  std::unique_ptr<ViewTester> tester;

  void SetUp() override {
    AppModelTest::SetUp();
    // Hooked up before the sheet is mounted, so a term stored during mounting would be counted as
    // well.
    model->schedule.overrides.onTerm = [this](const Term& term) { reported.push_back(term); };
    open();
  }
  void open() {
    tester = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(PlanSettingsSheet(), *model, Layout::compact); });
  }
  const Term& term() const { return model->schedule.overrides.term(); }
  const std::vector<DayOffRange>& ranges() const { return model->schedule.overrides.ranges(); }
};

TEST_F(PlanSettingsSheetTest, TheTermTogglesStoreTodayAndFourMonthsOn) {
  // The test clock stands at Monday 2025-03-10.
  tester->toggle(ViewTester::text("Ends on"), SwitchTo::on);
  // The end counts from the clock's today, since no start is set yet: 2025-03-10 plus four months
  // is 2025-07-10.
  EXPECT_EQ(term().end, "2025-07-10");
  EXPECT_TRUE(tester->exists(ViewTester::label("Last day")));
  tester->toggle(ViewTester::text("Starts on"), SwitchTo::on);
  EXPECT_EQ(term(), (Term{"2025-03-10", "2025-07-10"}));
  tester->toggle(ViewTester::text("Ends on"), SwitchTo::off);
  // Switching one end off clears that end alone; the other day stays.
  EXPECT_EQ(term(), (Term{"2025-03-10", std::nullopt}));
  EXPECT_EQ(reported.size(), 3u) << "each stored term is reported for the sync";
}

TEST_F(PlanSettingsSheetTest, PickingADayKeepsTheTermInOrderAndTheSameDayWritesNothing) {
  model->schedule.overrides.setTerm({"2025-03-10", "2025-07-10"});
  // The term was set on the model and not through the sheet, so updates settle before the pickers
  // are used.
  tester->settle();
  tester->select(ViewTester::label("First day"), "2025-08-01");
  // August 1 lies after the stored end, July 10, so the end moves along and the term never runs
  // backwards. The next pick does the same in the other direction: a last day of February 1 pulls
  // the start back.
  EXPECT_EQ(term(), (Term{"2025-08-01", "2025-08-01"}));
  tester->select(ViewTester::label("Last day"), "2025-02-01");
  EXPECT_EQ(term(), (Term{"2025-02-01", "2025-02-01"}));
  // Drops the earlier reports, so whatever is left can only come from picking the same day again.
  reported.clear();
  tester->select(ViewTester::label("Last day"), "2025-02-01");
  EXPECT_TRUE(reported.empty());
}

TEST_F(PlanSettingsSheetTest, StretchesAreAddedListedByStartAndRemovedWithoutAsking) {
  EXPECT_TRUE(tester->shows("None yet"));
  tester->type(ViewTester::label("Name"), "  Easter\t");
  tester->select(ViewTester::label("From"), "2025-04-14");
  tester->select(ViewTester::label("To"), "2025-04-18");
  tester->tap(ViewTester::text("Add days without class"));
  ASSERT_EQ(ranges().size(), 1u);
  EXPECT_EQ(ranges()[0].label, "Easter");
  EXPECT_EQ(ranges()[0].start, "2025-04-14");
  EXPECT_EQ(ranges()[0].end, "2025-04-18");
  EXPECT_TRUE(tester->shows("Apr 14 \u2013 Apr 18"));
  // Adding empties the name field, which is why the second stretch below is stored without a name
  // and listed as "No class".
  EXPECT_TRUE(tester->find(ViewTester::label("Name")).node->payloadAs<TextFieldPayload>()->text.get().empty());

  // "To" before "From" gives one day; moving "From" past "To" moves "To" along.
  tester->select(ViewTester::label("From"), "2025-03-20");
  tester->select(ViewTester::label("To"), "2025-03-01");
  tester->tap(ViewTester::text("Add days without class"));
  ASSERT_EQ(ranges().size(), 2u);
  // `ranges()` keeps the order of adding here: the March stretch is at index 1 although it starts
  // before Easter. Only the list on screen goes by start.
  EXPECT_EQ(ranges()[1].start, "2025-03-20");
  EXPECT_EQ(ranges()[1].end, "2025-03-20");
  EXPECT_TRUE(tester->shows("No class"));
  EXPECT_TRUE(tester->shows("Mar 20"));

  const std::vector<std::string> shown = tester->shownTexts();
  const auto position = [&](const std::string& text) {
    return std::find(shown.begin(), shown.end(), text) - shown.begin();
  };
  EXPECT_LT(position("No class"), position("Easter")) << "listed by start";
  // Both rows carry this label and the tap takes the first one shown, the March stretch, so Easter
  // is what remains.
  tester->tap(ViewTester::label("Remove days without class"));
  ASSERT_EQ(ranges().size(), 1u);
  EXPECT_EQ(ranges()[0].label, "Easter");
}

TEST(RangeDateTextTest, OneDayOrTwoAndNothingForADayThatIsNone) {
  EXPECT_EQ(rangeDateText({.start = "2025-12-22", .end = "2026-01-06"}), "Dec 22 \u2013 Jan 6");
  EXPECT_EQ(rangeDateText({.start = "2025-12-22", .end = "2025-12-22"}), "Dec 22");
  // One day that can't be read empties the whole text; the valid start is not shown alone.
  EXPECT_EQ(rangeDateText({.start = "2025-12-22", .end = "soon"}), "");
}

}  // namespace
}  // namespace quorvel
