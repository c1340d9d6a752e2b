#pragma once
// Where a timetable's words stand among the page's cells, and which of them are only
// specks: what the readers of its time axes and of its classes' blocks share.

#include "server/reader/page_text.h"
#include "server/reader/table_grid.h"

#include <string>
#include <vector>

namespace quorvel::server::reader {

// The smallest cell holding the centre of `box`; none where no cell does.
const TableCell* cellAround(const std::vector<TableCell>& cells, const Box& box);

// Whether `text` holds no letter or digit.
bool onlySpecks(const std::string& text);

}  // namespace quorvel::server::reader
