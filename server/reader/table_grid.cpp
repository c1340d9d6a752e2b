#include "server/reader/table_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>

namespace quorvel::server::reader {
namespace {

cv::Mat longStrokes(const cv::Mat& ink, cv::Size kernel) {
  cv::Mat strokes;
  cv::morphologyEx(ink, strokes, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, kernel));
  return strokes;
}

// The strokes of `strokes` that are rulings, not the run-together tops and feet of a
// line of bold print seen blurred: along a ruling, beside it, lies paper.
cv::Mat withoutLetterRuns(const cv::Mat& strokes, const cv::Mat& ink) {
  // Beside it, past the soft or thick edge of a ruling itself.
  constexpr int apart = 3, beside = 6;
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(strokes, labels, stats, centroids, 8, CV_32S);
  cv::Mat kept = strokes.clone();
  cv::Rect page(0, 0, ink.cols, ink.rows);
  for (int label = 1; label < count; ++label) {
    cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                 stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    cv::Rect above = cv::Rect(box.x, box.y - apart - beside, box.width, beside) & page;
    cv::Rect below = cv::Rect(box.x, box.br().y + apart, box.width, beside) & page;
    auto inked = [&](const cv::Rect& band) {
      return band.area() == 0 ? 0.0 : double(cv::countNonZero(ink(band))) / band.area();
    };
    if (std::max(inked(above), inked(below)) > 0.3) kept(box).setTo(0, labels(box) == label);
  }
  return kept;
}

std::string hexOf(const cv::Vec3b& bgr) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", bgr[2], bgr[1], bgr[0]);
  return text;
}

// The colour of the paper around each part of the page, on a copy `shrink` times
// smaller: the brightest shades in a window wider than the cells, channel by channel,
// so that a photo's dim or tinted light can be taken out of a cell's fill.
constexpr int paperShrink = 8;
cv::Mat paperColour(const cv::Mat& page) {
  cv::Mat small;
  cv::resize(page, small, cv::Size(), 1.0 / paperShrink, 1.0 / paperShrink, cv::INTER_AREA);
  int reach = std::max(5, std::max(small.cols, small.rows) / 8) | 1;
  cv::Mat paper;
  cv::dilate(small, paper, cv::getStructuringElement(cv::MORPH_RECT, {reach, reach}));
  cv::blur(paper, paper, {reach, reach});
  return paper;
}

// The median colour of the background pixels of a cell, when it is clearly coloured,
// as printed on white paper: divided by the colour of the paper around it.
std::optional<std::string> fillColor(const cv::Mat& page, const cv::Mat& ink, const cv::Mat& hsv, const cv::Mat& paper,
                                     const cv::Rect& rect, const cv::Mat& region) {
  std::vector<int> channels[3];
  int saturated = 0, counted = 0;
  for (int y = rect.y; y < rect.y + rect.height; y += 2) {
    for (int x = rect.x; x < rect.x + rect.width; x += 2) {
      if (!region.at<unsigned char>(y - rect.y, x - rect.x) || ink.at<unsigned char>(y, x)) continue;
      ++counted;
      const cv::Vec3b& pixel = page.at<cv::Vec3b>(y, x);
      const cv::Vec3b& shade = hsv.at<cv::Vec3b>(y, x);
      if (shade[1] > 30 && shade[2] > 60) ++saturated;
      for (int c = 0; c < 3; ++c) channels[c].push_back(pixel[c]);
    }
  }
  if (counted == 0 || saturated * 2 < counted) return std::nullopt;
  cv::Point centre((rect.x + rect.width / 2) / paperShrink, (rect.y + rect.height / 2) / paperShrink);
  const cv::Vec3b& white = paper.at<cv::Vec3b>(std::min(centre.y, paper.rows - 1), std::min(centre.x, paper.cols - 1));
  cv::Vec3b median;
  for (int c = 0; c < 3; ++c) {
    std::nth_element(channels[c].begin(), channels[c].begin() + channels[c].size() / 2, channels[c].end());
    median[c] =
        cv::saturate_cast<unsigned char>(channels[c][channels[c].size() / 2] * 255.0 / std::max(1, int(white[c])));
  }
  return hexOf(median);
}

std::vector<TableCell> cellsOf(const cv::Mat& page, const cv::Mat& ink, const cv::Mat& walls) {
  cv::Mat paper = paperColour(page);
  cv::Mat hsv;
  cv::cvtColor(page, hsv, cv::COLOR_BGR2HSV);
  cv::Mat open;
  cv::bitwise_not(walls, open);
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(open, labels, stats, centroids, 4, CV_32S);
  double pageArea = double(page.cols) * page.rows;
  std::vector<TableCell> cells;
  for (int label = 1; label < count; ++label) {
    cv::Rect rect(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                  stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    bool touchesEdge = rect.x <= 1 || rect.y <= 1 || rect.br().x >= page.cols - 1 || rect.br().y >= page.rows - 1;
    double area = stats.at<int>(label, cv::CC_STAT_AREA);
    if (touchesEdge || area < pageArea * 0.0004 || area > pageArea * 0.3 || rect.width < 12 || rect.height < 10) {
      continue;
    }
    // A cell is nearly rectangular; the odd shapes are gaps between tables and text.
    if (area < 0.7 * rect.area()) continue;
    cv::Mat region = labels(rect) == label;
    cells.push_back({{rect.x, rect.y, rect.width, rect.height}, fillColor(page, ink, hsv, paper, rect, region)});
  }
  return cells;
}

// Where the paper is coloured, the text on the colour included. Coloured ink is no
// fill: even with its letters run together, a line of it is too thin for a block.
cv::Mat colourFill(const cv::Mat& page) {
  cv::Mat hsv;
  cv::cvtColor(page, hsv, cv::COLOR_BGR2HSV);
  std::vector<cv::Mat> planes;
  cv::split(hsv, planes);
  cv::Mat fill = (planes[1] > 30) & (planes[2] > 60);
  cv::morphologyEx(fill, fill, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {9, 9}));
  int thickest = std::max(9, std::max(page.cols, page.rows) / 70) | 1;
  cv::morphologyEx(fill, fill, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {thickest, thickest}));
  // Large letters on a block leave holes in it, which belong to the block.
  cv::Mat outside;
  cv::copyMakeBorder(fill, outside, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
  cv::floodFill(outside, cv::Point(0, 0), 128);
  fill |= outside(cv::Rect(1, 1, fill.cols, fill.rows)) == 0;
  return fill;
}

}  // namespace

TableGrid findTableGrid(const cv::Mat& page, const cv::Mat& ink) {
  // Longer than the strokes of the letters of a table, shorter than the line pieces
  // left between merged cells.
  int horizontalLength = std::max(30, page.cols / 25);
  int verticalLength = std::max(30, page.rows / 25);
  cv::Mat horizontal = withoutLetterRuns(longStrokes(ink, {horizontalLength, 1}), ink);
  cv::Mat vertical = longStrokes(ink, {1, verticalLength});
  cv::Mat lines = horizontal | vertical;
  cv::dilate(lines, lines, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));

  TableGrid grid;
  grid.lines = lines;
  bool ruled = cv::countNonZero(horizontal) > page.cols && cv::countNonZero(vertical) > page.rows / 2;
  if (ruled) grid.cells = cellsOf(page, ink, lines);
  // Blocks of colour count as cells too, unless ruled lines already enclose them:
  // the edges of a light fill on white pass for lines, but seldom enclose it.
  cv::Mat fill = colourFill(page);
  cv::Mat walls;
  cv::bitwise_not(fill, walls);
  // The edges of the blocks are wiped like lines before reading.
  cv::Mat edges;
  cv::morphologyEx(fill, edges, cv::MORPH_GRADIENT, cv::getStructuringElement(cv::MORPH_RECT, {7, 7}));
  grid.lines |= edges;
  for (const TableCell& block : cellsOf(page, ink, walls)) {
    bool known = std::any_of(grid.cells.begin(), grid.cells.end(), [&](const TableCell& cell) {
      int overlapWidth = std::min(cell.box.right(), block.box.right()) - std::max(cell.box.x, block.box.x);
      int overlapHeight = std::min(cell.box.bottom(), block.box.bottom()) - std::max(cell.box.y, block.box.y);
      return overlapWidth > 0 && overlapHeight > 0 &&
             double(overlapWidth) * overlapHeight > 0.6 * double(block.box.width) * block.box.height;
    });
    if (!known) grid.cells.push_back(block);
  }
  return grid;
}

}  // namespace quorvel::server::reader
