#pragma once
// Turns the lines of exam calendar pages into exams: each line with a date is one
// exam; a header line ("Date | Time | Code | Course | Type | Room | Notes", in the
// schools' languages) tells which column holds which field.

#include "server/reader/page_text.h"
#include "server/reader/scan_reader.h"

#include <vector>

namespace quorvel::server::reader {

// `pages` holds the words of each page; `thisYear` is the year of dates printed without one
// when no other date of the pages, nor a page's session title, gives it.
std::vector<ReadExam> readExamLayout(const std::vector<std::vector<Word>>& pages, int thisYear);

}  // namespace quorvel::server::reader
