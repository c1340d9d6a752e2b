#pragma once
// Turns the words of a timetable page into classes. Two forms are understood: a
// weekly grid, with weekday names over the columns and times down the side or inside
// the cells, and a list of lines such as "Mon 09:00–10:30 Mathematics, Room 101, Lecture".

#include "server/reader/page_text.h"
#include "server/reader/scan_reader.h"
#include "server/reader/table_grid.h"

#include <vector>

namespace quorvel::server::reader {

TimetableReading readTimetableLayout(const std::vector<Word>& words, const std::vector<TableCell>& cells);

}  // namespace quorvel::server::reader
