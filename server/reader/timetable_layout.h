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

// One class from the text of a cell or of a list line with its times taken out:
// the parts are split at commas and line ends, and each is a room, a type or the subject.
struct ClassText {
  std::string subject;
  std::string room;
  std::string type;
  bool operator==(const ClassText&) const = default;
};
ClassText splitClassText(const std::vector<std::string>& parts);
// As above, with the number of the line each part stands on, a line a subject wrapped
// onto taking that of the line above: the subject runs on over its own line only. A
// line of its own under it, a teacher's a photo garbled ("Prol Silva"), is none of it.
ClassText splitClassText(const std::vector<std::string>& parts, const std::vector<int>& lines);

}  // namespace quorvel::server::reader
