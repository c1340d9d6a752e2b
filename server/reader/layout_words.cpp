/*
 * Plain scans that keep no state; the cell found points into the caller's vector.
 */
#include "server/reader/layout_words.h"

#include <algorithm>
#include <cctype>

namespace quorvel::server::reader {

const TableCell* cellAround(const std::vector<TableCell>& cells, const Box& box) {
  const TableCell* found = nullptr;
  for (const TableCell& cell : cells) {
    // Strictly smaller, so the first of equally large cells stays.
    if (cell.box.contains(box.centerX(), box.centerY()) &&
        (!found || cell.box.width * cell.box.height < found->box.width * found->box.height)) {
      found = &cell;
    }
  }
  return found;
}

bool onlySpecks(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Bytes from 0xC0 up lead a multi-byte UTF-8 character, so "ì" is no speck; empty text is.
    return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0;
  });
}

}  // namespace quorvel::server::reader
