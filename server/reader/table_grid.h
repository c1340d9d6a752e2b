#pragma once
// The ruled lines and coloured cells of a table on a page: where the cells are, what
// colour fills them, and the page with its lines wiped so that text reads cleanly.

#include "server/reader/page_text.h"

#include <opencv2/core.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::server::reader {

struct TableCell {
  Box box;
  std::optional<std::string> colorHex;  // "#RRGGBB" of a coloured fill
  bool operator==(const TableCell&) const = default;
};

struct TableGrid {
  std::vector<TableCell> cells;  // enclosed by ruled lines, or coloured blocks
  cv::Mat lines;                 // the ruled lines (255), to be wiped before reading
};

// `page` is the colour page, `ink` its binary form with ink as 255.
TableGrid findTableGrid(const cv::Mat& page, const cv::Mat& ink);

}  // namespace quorvel::server::reader
