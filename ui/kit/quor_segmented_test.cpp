/*
 * Checks the mapping between a bound value and the picker's string positions in both directions:
 * the selection read for a value, and the value written when a segment is selected. One test goes
 * through an Observed value that the view reads and writes, the other through a constant binding.
 */
#include "ui/kit/quor_segmented.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

enum class Appearance { system, light, dark, neutral };

TEST(QuorSegmentedTest, SegmentsFollowTheBoundValueByPosition) {
  Observed<Appearance> chosen{Appearance::light};
  ViewTester tester([&](ViewContext&) {
    return QuorSegmented<Appearance>(
        "Appearance",
        {{Appearance::system, "System"},
         {Appearance::light, "Light"},
         {Appearance::dark, "Same"},
         {Appearance::neutral, "Same"}},
        Binding<Appearance>([&] { return chosen.get(); }, [&](Appearance value) { chosen.set(value); }),
        ControlSize::small);
  });
  // Looks the picker up afresh at each call, since a selection changes the observed value and may
  // replace the rendered node.
  const auto picker = [&] { return tester.find(ViewTester::label("Appearance")).node->payloadAs<PickerPayload>(); };
  ASSERT_EQ(picker()->options.size(), 4u);
  EXPECT_EQ(picker()->options[3].title, "Same");
  // Light is the second option, so its position is 1.
  EXPECT_EQ(picker()->selection.get(), "1");
  EXPECT_EQ(tester.find(ViewTester::label("Appearance")).node->controlSize, ControlSize::small);

  // Two segments of one label stay apart: each writes its own value.
  tester.select(ViewTester::label("Appearance"), "3");
  EXPECT_EQ(chosen.get(), Appearance::neutral);
  EXPECT_EQ(picker()->selection.get(), "3");
  tester.select(ViewTester::label("Appearance"), "2");
  EXPECT_EQ(chosen.get(), Appearance::dark);
}

TEST(QuorSegmentedTest, AValueNoOptionHasSelectsNoSegment) {
  ViewTester tester([](ViewContext&) {
    return QuorSegmented<int>("Size", {{1, "S"}, {2, "M"}}, Binding<int>::constant(5), ControlSize::regular);
  });
  // 5 equals neither 1 nor 2, so the search for a position finds none.
  EXPECT_EQ(tester.find(ViewTester::label("Size")).node->payloadAs<PickerPayload>()->selection.get(), "");
}

}  // namespace
}  // namespace quorvel
