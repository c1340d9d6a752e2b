// The month grid's arithmetic: blank cells before the 1st, rows, the row height that
// fills the measured area, and how many chips a row holds.
#include "screens/13-calendar/month_grid.h"

#include <gtest/gtest.h>

#include "model/day_key.h"

namespace quorvel {
namespace {

// June 2025 begins on a Sunday, the last column of a Monday-first week, so six blanks precede its
// 30 days: 36 cells, one more than five full weeks hold.
TEST(MonthGridTest, AMonthStartingOnSundayHasSixBlankCellsAndSixRows) {
  const std::vector<std::optional<Date>> june = monthGridCells(*dayFormatter().parse("2025-06-01"));
  ASSERT_EQ(june.size(), 36u);
  for (std::size_t index = 0; index < 6; ++index) EXPECT_FALSE(june[index]) << index;
  EXPECT_EQ(dayFormatter().format(*june[6]), "2025-06-01");
  EXPECT_EQ(dayFormatter().format(*june.back()), "2025-06-30");
  EXPECT_EQ(monthGridRowCount(june.size()), 6);

  const std::vector<std::optional<Date>> september = monthGridCells(*dayFormatter().parse("2025-09-01"));
  EXPECT_TRUE(september.front()) << "a Monday needs no blank cell";
  EXPECT_EQ(monthGridRowCount(september.size()), 5);
  // No cells at all still count as one row, never zero.
  EXPECT_EQ(monthGridRowCount(0), 1);
}

// Zero and negative heights both mean not yet measured and give 52, which lies below the floor of
// 56 for measured areas. A height of 742 gives 118 rather than a plain fifth, 148.4.
TEST(MonthGridTest, RowsShareTheMeasuredAreaBetween56And190Points) {
  EXPECT_EQ(monthRowHeight(0, 5), 52);
  EXPECT_EQ(monthRowHeight(-3, 5), 52);
  EXPECT_EQ(monthRowHeight(742, 5), 118);
  EXPECT_EQ(monthRowHeight(300, 6), 56);
  EXPECT_EQ(monthRowHeight(3000, 5), 190);
}

// When chips are left out, the count line costs a chip's place: at 118 three chips fit, but five
// show two and count three. At 56 one chip stays even beside the count. Shown and left out add up
// to the chips given.
TEST(MonthGridTest, ChipsFitTheRowAndTheRestIsCounted) {
  struct Case {
    double rowHeight;
    std::size_t chips;
    ChipFit fit;
  };
  for (const Case& c : std::vector<Case>{{118, 3, {3, 0}},
                                         {118, 5, {2, 3}},
                                         {92, 2, {2, 0}},
                                         {92, 3, {1, 2}},
                                         {190, 7, {7, 0}},
                                         {190, 9, {6, 3}},
                                         {56, 2, {1, 1}},
                                         {56, 1, {1, 0}},
                                         {118, 0, {0, 0}}}) {
    EXPECT_EQ(dayChipFit(c.rowHeight, c.chips), c.fit) << c.rowHeight << " pt, " << c.chips << " chips";
  }
}

}  // namespace
}  // namespace quorvel
