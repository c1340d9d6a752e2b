#include "server/reader/upright_shapes.h"

#include "server/reader/text_phrases.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace quorvel::server::reader {
namespace {

// Ink above and below the body of the small letters of one line.
struct Reach {
  double rising = 0;
  double hanging = 0;
  std::size_t lines = 0;  // lines with a body
};

// A line's body is the run of rows holding at least half of its densest row's ink:
// the small letters, which a line of words is mostly made of. A line of digits or
// capitals has no body lower than its letters, and says nothing.
Reach reachOf(const cv::Mat& line) {
  // A ruling that runs along the line, above or below its letters, is no part of them.
  cv::Mat ink = line < 128, ruling;
  cv::morphologyEx(ink, ruling, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {2 * line.rows, 1}));
  ink -= ruling;
  cv::Mat rows;
  cv::reduce(ink / 255, rows, 1, cv::REDUCE_SUM, CV_64F);
  double densest = 0;
  cv::minMaxLoc(rows, nullptr, &densest);
  if (densest == 0) return {};
  auto inked = [&](int y, double share) { return rows.at<double>(y) >= densest * share; };
  int top = 0, bottom = rows.rows - 1;
  while (!inked(top, 0.5)) ++top;
  while (!inked(bottom, 0.5)) --bottom;
  int inkTop = 0, inkBottom = rows.rows - 1;
  while (!inked(inkTop, 0.05)) ++inkTop;
  while (!inked(inkBottom, 0.05)) --inkBottom;
  if ((bottom - top + 1) * 4 > (inkBottom - inkTop + 1) * 3) return {};
  Reach reach;
  for (int y = 0; y < top; ++y) reach.rising += rows.at<double>(y);
  for (int y = bottom + 1; y < rows.rows; ++y) reach.hanging += rows.at<double>(y);
  reach.lines = 1;
  return reach;
}

// Phrases shorter than this many of their heights are single words or letters of a
// line running up the page, whose shape says little.
constexpr int leastPhraseLength = 3;
// Upright print rises two to ten times as much as it hangs. A few lines, as a poster
// holds, must show more of it than many lines together.
constexpr std::size_t manyLines = 5;
constexpr double clearMarginOfMany = 1.4;
constexpr double clearMarginOfFew = 2.0;

// A phrase within half its height of the page's top or bottom may have lost its tops
// or tails to the edge, and the grain of a desk or of a sheet's shaded edge left along
// it by the squaring up makes rows of specks: its shape tells nothing.
bool cutByTheEdge(const Box& box, int pageHeight) {
  int margin = box.height / 2;
  return box.y < margin || box.bottom() > pageHeight - margin;
}

}  // namespace

WayUp wayUpOf(const cv::Mat& letters) {
  Reach page;
  for (const TextPhrase& phrase : textPhrases(letters)) {
    if (phrase.severalLines || phrase.box.width < leastPhraseLength * phrase.box.height) continue;
    if (cutByTheEdge(phrase.box, letters.rows)) continue;
    Reach reach = reachOf(letters(cv::Rect(phrase.box.x, phrase.box.y, phrase.box.width, phrase.box.height)));
    page.rising += reach.rising, page.hanging += reach.hanging, page.lines += reach.lines;
  }
  if (page.lines < 2) return WayUp::Unclear;
  double margin = page.lines >= manyLines ? clearMarginOfMany : clearMarginOfFew;
  if (page.rising > margin * page.hanging) return WayUp::Upright;
  if (page.hanging > margin * page.rising) return WayUp::UpsideDown;
  return WayUp::Unclear;
}

}  // namespace quorvel::server::reader
