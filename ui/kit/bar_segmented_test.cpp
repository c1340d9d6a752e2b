/*
 * Checks the segmented control through the picker it builds. Options are named by value, but the
 * picker's selection is a position written as text, so the tests translate between the two: with
 * values 10, 20 and 30, position "2" stands for 30. A table covers what is shown for fixed inputs,
 * and a fixture with observed state covers picks, locking and a missing callback.
 */
#include "ui/kit/bar_segmented.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "ui/kit/testing/kit_test_support.h"

namespace quorvel {
namespace {

using Options = std::vector<std::pair<std::int64_t, std::string>>;

// Looks the picker up anew on each call, so the helpers read the current node after a render
// instead of keeping a reference to an earlier one. The label must match the one the tests pass to
// BarSegmented.
const PickerPayload& picker(ViewTester& tester) {
  return *tester.find(ViewTester::label("Days")).node->payloadAs<PickerPayload>();
}

// The position of the selected segment, empty when none is.
std::string selectedSegment(ViewTester& tester) { return picker(tester).selection.get(); }

std::vector<bool> underlinedSegments(ViewTester& tester) {
  std::vector<bool> marks;
  for (const PickerOption& option : picker(tester).options) marks.push_back(option.underlined);
  return marks;
}

TEST(BarSegmentedTest, SelectsAndUnderlinesTheFirstOptionWithTheValue) {
  struct Case {
    const char* name;
    Options options;
    std::optional<std::int64_t> selection;
    std::optional<std::int64_t> underline;
    std::string selected;
    std::vector<bool> underlined;
  };
  // The underline goes from value to title to segment. In the last case 30 names the third option,
  // whose title "Tue" is first shown by the second segment, so the second is marked.
  const Case cases[] = {
      {"by value", {{10, "Mon"}, {20, "Tue"}, {30, "Wed"}}, 20, 30, "1", {false, false, true}},
      {"nothing chosen", {{10, "Mon"}, {20, "Tue"}}, std::nullopt, std::nullopt, "", {false, false}},
      {"values no option has", {{10, "Mon"}, {20, "Tue"}}, 99, 99, "", {false, false}},
      {"two options of one value", {{10, "Mon"}, {10, "Tue"}}, 10, 10, "0", {true, false}},
      // The underline follows the title, so it marks the first segment that shows it.
      {"two segments of one title",
       {{10, "Mon"}, {20, "Tue"}, {30, "Tue"}},
       std::nullopt,
       30,
       "",
       {false, true, false}},
  };
  for (const Case& testCase : cases) {
    ViewTester tester([&](ViewContext&) {
      return BarSegmented("Days", testCase.options, testCase.selection, SegmentLock::open, testCase.underline, nullptr);
    });
    EXPECT_EQ(selectedSegment(tester), testCase.selected) << testCase.name;
    EXPECT_EQ(underlinedSegments(tester), testCase.underlined) << testCase.name;
  }
}

// A small caller of the control that keeps the selection and feeds each reported pick back into
// it. The tester is declared last because members are built in order and its view function reads
// the ones above it.
class BarSegmentedPickTest : public ::testing::Test {
protected:
  Observed<std::optional<std::int64_t>> selection{std::optional<std::int64_t>(10)};
  Observed<SegmentLock> lock{SegmentLock::open};
  std::vector<std::int64_t> picked;
  // A plain bool that is not observed, so changing it does not by itself ask for a new render.
  bool reports = true;
  ViewTester tester{[this](ViewContext&) {
    std::function<void(std::int64_t)> onSelect;
    if (reports)
      onSelect = [this](std::int64_t value) {
        picked.push_back(value);
        // This makes the pick last: the next render passes the new value back in as the selection.
        selection.set(value);
      };
    return BarSegmented("Days", {{10, "Mon"}, {20, "Tue"}, {30, "Wed"}}, selection.get(), lock.get(), 30, onSelect);
  }};
};

TEST_F(BarSegmentedPickTest, APickReportsTheSegmentsValue) {
  // Picks by position: "2" is the third segment, whose value 30 is what the callback receives.
  tester.select(ViewTester::label("Days"), "2");
  EXPECT_EQ(picked, std::vector<std::int64_t>{30});
  EXPECT_EQ(selectedSegment(tester), "2");
}

TEST_F(BarSegmentedPickTest, ALockedControlIgnoresPicksButShowsItsSelectionAndUnderline) {
  lock.set(SegmentLock::locked);
  tester.settle();
  // The tester itself refuses to pick in a disabled control, and the callback is not reached.
  EXPECT_THROW(tester.select(ViewTester::label("Days"), "1"), std::logic_error);
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(selectedSegment(tester), "0");
  EXPECT_EQ(underlinedSegments(tester), (std::vector<bool>{false, false, true}));
  lock.set(SegmentLock::open);
  tester.settle();
  tester.select(ViewTester::label("Days"), "1");
  // Holds just the one value, so the pick tried while locked was not delivered later.
  EXPECT_EQ(picked, std::vector<std::int64_t>{20});
}

TEST_F(BarSegmentedPickTest, WithoutACallbackAPickChangesNothing) {
  reports = false;
  // Changing the observed selection brings the render that also picks up the missing callback.
  // Value 20 sits at position "1", which must still be selected after the pick of "0".
  selection.set(20);
  tester.settle();
  tester.select(ViewTester::label("Days"), "0");
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(selectedSegment(tester), "1");
}

}  // namespace
}  // namespace quorvel
