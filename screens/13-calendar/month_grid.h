#pragma once
// The arithmetic of the calendar tab's month grid: Monday-first cells, the row height
// that fills the measured grid area, and how many chips a tall row holds. The day cells
// themselves are built by the screen (month_grid.cpp).
//
//   std::vector<std::optional<Date>> cells = monthGridCells(firstOfMonth);
//   double rowHeight = monthRowHeight(areaHeight, monthGridRowCount(cells.size()));

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/foundation/date.h"

namespace quorvel {

// Empty cells up to the month's first weekday (Monday first), then every day of the month.
std::vector<std::optional<Date>> monthGridCells(Date month);
int monthGridRowCount(std::size_t cells);
// 52 before the area is measured; else the rows share it, between 56 and 190.
double monthRowHeight(double gridAreaHeight, int rows);
// Rows at least this tall show chips, shorter ones markers.
inline constexpr double tallRowHeight = 92;

struct ChipFit {
  std::size_t shown = 0;
  std::size_t leftOut = 0;
  friend bool operator==(const ChipFit&, const ChipFit&) = default;
};
// Of `count` chips in a row `rowHeight` tall, how many show and how many the "+N more" line counts.
ChipFit dayChipFit(double rowHeight, std::size_t count);

}  // namespace quorvel
