/*
 * Runs the chips against an observed set, tapping them by their spoken weekday and checking both
 * the set and the selected mark.
 */
#include "screens/11-week/day_chips.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_node.h"

namespace quorvel {
namespace {

class DayChipsTest : public ::testing::Test {
protected:
  // Declared before `tester`, whose binding reads and writes it.
  Observed<std::set<int>> days;
  ViewTester tester{[this](ViewContext&) {
    return DayChips(
        Binding<std::set<int>>([this] { return days.get(); }, [this](std::set<int> chosen) { days.set(chosen); }));
  }};

  bool selected(const std::string& weekday) {
    return tester.find(ViewTester::label(weekday)).node->style.rare().accessibilitySelected.value_or(false);
  }
};

TEST_F(DayChipsTest, ATapTogglesItsDayAndLeavesTheOthers) {
  tester.tap(ViewTester::label("Wednesday"));
  EXPECT_EQ(days.get(), (std::set<int>{2}));
  EXPECT_TRUE(selected("Wednesday"));
  tester.tap(ViewTester::label("Wednesday"));
  EXPECT_TRUE(days.get().empty());

  // A write from outside the chips; settling lets the view catch up before the marks are checked.
  days.set({0, 9, -1});
  tester.settle();
  EXPECT_TRUE(selected("Monday"));
  EXPECT_FALSE(selected("Sunday"));
  // Sunday is 6: it joins the set while 9 and -1, which no chip stands for, pass through the
  // write.
  tester.tap(ViewTester::label("Sunday"));
  EXPECT_EQ(days.get(), (std::set<int>{-1, 0, 6, 9})) << "numbers outside the week stay";
}

TEST_F(DayChipsTest, ChipsShowShortNamesAndReadFullOnes) {
  const std::vector<std::string> shown = tester.shownTexts();
  EXPECT_EQ(shown, (std::vector<std::string>{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
  EXPECT_TRUE(tester.exists(ViewTester::label("Monday")));
  EXPECT_FALSE(selected("Monday"));
}

}  // namespace
}  // namespace quorvel
