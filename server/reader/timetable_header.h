#pragma once
// The weekdays over a timetable grid's columns: the header line whose words are most
// like a week's names in order, and the columns its days stand over.

#include "server/reader/page_text.h"
#include "server/reader/table_grid.h"

#include <optional>
#include <vector>

namespace quorvel::server::reader {

// A day's column of a grid: its day, 0 for Monday, and its edges across the page.
struct Column {
  int day;
  int left;
  int right;
};

// The line of a grid's weekday names and the columns its days stand over.
struct Header {
  TextLine line;
  std::vector<Column> columns;
  int namesRead = 0;  // the days named on the line, before those put back
};

// The weekday columns: the line whose words are most like a week's names in order,
// with at least two named.
std::optional<Header> findHeader(const std::vector<TextLine>& lines);

// Widens the columns to the header cells they sit in, when the grid is ruled. A band
// of colour behind the whole header row is no cell of one day.
void fitColumnsToCells(std::vector<Column>& columns, const TextLine& header, const std::vector<TableCell>& cells);

// The column `x` lies in; none beside them all.
const Column* columnAt(const std::vector<Column>& columns, int x);

}  // namespace quorvel::server::reader
