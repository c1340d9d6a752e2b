#pragma once
// Where the text of a page lies: runs of letters on one line set close together, found
// from the ink alone, so that each can be read as one line. The engine's own page
// layout drops whole lines of a table's small bold print; read one by one, the same
// lines come out whole.
//
//   for (const Box& phrase : textPhrases(ink)) ...  // ink: 8-bit, dark on white

#include "server/reader/page_text.h"

#include <opencv2/core.hpp>

#include <vector>

namespace quorvel::server::reader {

struct TextPhrase {
  Box box;            // with a margin round the letters, inside the page
  bool severalLines;  // taller than one line of its letters: read as a block
};

enum class PhraseMargin {
  Full,               // the same margin all round: the shape of each phrase as printed
  ClearOfNeighbours,  // up to the letters of the phrases around, for reading: the engine
                      // reads nothing from a line with the tops of the next one in it
};

// The phrases of `ink` (8-bit, ink dark on white), top to bottom.
std::vector<TextPhrase> textPhrases(const cv::Mat& ink, PhraseMargin margin = PhraseMargin::Full);

// The usual height of the letters of `ink` (8-bit, ink dark on white), in pixels; 0
// when it holds no letters.
int letterHeight(const cv::Mat& ink);

// The pixels of `marks` (8-bit, 0 or 255) in straight runs of `length` pixels or more
// along its rows, or down its columns: its opening by a line of that length, as the
// image library makes it, from each run's ends instead of a pass per pixel of the line,
// which on a page's long lines took most of the phrases' time.
cv::Mat runsAlongRows(const cv::Mat& marks, int length);
cv::Mat runsDownColumns(const cv::Mat& marks, int length);

}  // namespace quorvel::server::reader
