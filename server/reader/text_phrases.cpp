#include "server/reader/text_phrases.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::server::reader {
namespace {

struct Marks {
  cv::Mat labels;
  cv::Mat stats;
  int count = 0;
};

Marks marksOf(const cv::Mat& ink) {
  Marks marks;
  cv::Mat dark = ink < 128;
  cv::Mat centroids;
  marks.count = cv::connectedComponentsWithStats(dark, marks.labels, marks.stats, centroids, 8, CV_32S);
  return marks;
}

cv::Rect rectOf(const cv::Mat& stats, int label) {
  return {stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
          stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT)};
}

// Where a straight run of marks from `start` to `end` (a row's or a column's, whose last
// pixel is `last`) keeps the pixels of an opening by a line of `length` pixels, as the
// image library makes it: where the line fits whole, and all it covers from there. Its
// anchor is the line's middle, so that a line of even length leaves its run a pixel
// further on, and the page's edge ends no run. None where the run is too short.
std::optional<std::pair<int, int>> keptOfRun(int start, int end, int last, int length) {
  const int before = length / 2, after = length - 1 - before;
  int firstFit = start == 0 ? 0 : start + before, lastFit = end == last ? last : end - after;
  if (firstFit > lastFit) return std::nullopt;
  return std::pair{std::max(0, firstFit - after), std::min(last, lastFit + before)};
}

// The median height of the marks shaped like letters: not specks, not strokes of a
// ruling, not blocks, not the hairlines a photo's blurred ruling leaves beside its
// wiped core. Those grow in number, not in width, as a page is enlarged, and on a small
// table enlarged to the working side they outnumbered its letters.
int medianLetterHeight(const Marks& marks, const cv::Size& page) {
  constexpr int hairline = 2;
  std::vector<int> heights;
  for (int label = 1; label < marks.count; ++label) {
    cv::Rect rect = rectOf(marks.stats, label);
    if (rect.height < 6 || rect.height > page.height / 8 || rect.width > 4 * rect.height) continue;
    if (rect.width <= hairline) continue;
    if (marks.stats.at<int>(label, cv::CC_STAT_AREA) < rect.area() / 8) continue;
    heights.push_back(rect.height);
  }
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  return heights[heights.size() / 2];
}

// The lines of letters within `rect`, where rows with next to no ink part them: the
// shadow or the edge of a card, or noise round bold print, joins lines that are apart.
// `rect` itself when what the rows part is no line.
std::vector<cv::Rect> linesApart(const cv::Mat& letters, const cv::Rect& rect, int height) {
  cv::Mat rows;
  cv::reduce(letters(rect) / 255, rows, 1, cv::REDUCE_SUM, CV_32S);
  int faint = std::max(2, rect.width / 40);
  std::vector<cv::Rect> lines;
  int top = -1;
  for (int row = 0; row <= rect.height; ++row) {
    bool inked = row < rect.height && rows.at<int>(row) > faint;
    bool gap = row == rect.height || (!inked && row + 1 < rect.height && rows.at<int>(row + 1) <= faint);
    if (inked && top < 0) top = row;
    if (top < 0 || !gap) continue;
    cv::Rect band(rect.x, rect.y + top, rect.width, row - top);
    top = -1;
    if (band.height < height / 2) continue;
    cv::Mat columns;
    cv::reduce(letters(band), columns, 0, cv::REDUCE_MAX);
    std::vector<cv::Point> inkedColumns;
    cv::findNonZero(columns, inkedColumns);
    if (inkedColumns.empty()) continue;
    int first = inkedColumns.front().x, last = inkedColumns.back().x;
    lines.push_back({band.x + first, band.y, last - first + 1, band.height});
  }
  // Pieces no wider than tall are the letters of a line running up and down, or of a
  // block of few words: those stay one phrase.
  for (const cv::Rect& line : lines) {
    if (line.width < 2 * line.height) return {rect};
  }
  return lines;
}

// A ruling wiped through a line of print cuts its letters in two: the tops above the
// ruling's gap, the rest below, each thinner than a line, the tops perhaps thinner
// than any line of print. Halves one above the other
// across the same width, no taller than a line and a half together, are one phrase
// again; two lines of print are twice as tall.
void joinHalves(std::vector<cv::Rect>& found, int height) {
  for (std::size_t upper = 0; upper < found.size(); ++upper) {
    for (std::size_t lower = 0; lower < found.size(); ++lower) {
      const cv::Rect &top = found[upper], &bottom = found[lower];
      if (lower == upper || top.height >= height || bottom.height >= height || bottom.y < top.y) continue;
      int gap = bottom.y - top.br().y, shared = std::min(top.br().x, bottom.br().x) - std::max(top.x, bottom.x);
      cv::Rect both = top | bottom;
      if (gap < 0 || gap > height / 3 || shared * 5 < std::min(top.width, bottom.width) * 4 ||
          both.height * 2 > height * 3)
        continue;
      found[upper] = both;
      found.erase(found.begin() + std::ptrdiff_t(lower));
      upper = std::size_t(-1);
      break;
    }
  }
}

}  // namespace

cv::Mat runsAlongRows(const cv::Mat& marks, int length) {
  cv::Mat runs = cv::Mat::zeros(marks.size(), CV_8U);
  for (int y = 0; y < marks.rows; ++y) {
    const uchar* row = marks.ptr<uchar>(y);
    uchar* out = runs.ptr<uchar>(y);
    for (int x = 0; x < marks.cols;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      int start = x;
      while (x < marks.cols && row[x] != 0) ++x;
      if (auto kept = keptOfRun(start, x - 1, marks.cols - 1, length))
        std::fill(out + kept->first, out + kept->second + 1, uchar(255));
    }
  }
  return runs;
}

cv::Mat runsDownColumns(const cv::Mat& marks, int length) {
  cv::Mat runs = cv::Mat::zeros(marks.size(), CV_8U);
  std::vector<int> starts(std::size_t(marks.cols), -1);
  auto end = [&](int x, int bottom) {
    if (auto kept = keptOfRun(starts[std::size_t(x)], bottom, marks.rows - 1, length)) {
      for (int y = kept->first; y <= kept->second; ++y) runs.ptr<uchar>(y)[x] = 255;
    }
    starts[std::size_t(x)] = -1;
  };
  for (int y = 0; y < marks.rows; ++y) {
    const uchar* row = marks.ptr<uchar>(y);
    for (int x = 0; x < marks.cols; ++x) {
      if (row[x] != 0) {
        if (starts[std::size_t(x)] < 0) starts[std::size_t(x)] = y;
      } else if (starts[std::size_t(x)] >= 0) {
        end(x, y - 1);
      }
    }
  }
  for (int x = 0; x < marks.cols; ++x) {
    if (starts[std::size_t(x)] >= 0) end(x, marks.rows - 1);
  }
  return runs;
}

int letterHeight(const cv::Mat& ink) { return medianLetterHeight(marksOf(ink), ink.size()); }

std::vector<TextPhrase> textPhrases(const cv::Mat& ink, PhraseMargin marginKind) {
  Marks marks = marksOf(ink);
  int height = medianLetterHeight(marks, ink.size());
  if (height == 0) return {};
  // The marks that can be letters or their accents: specks of noise and long strokes
  // left of a ruling would join phrases that are apart.
  cv::Mat letters = cv::Mat::zeros(ink.size(), CV_8U);
  for (int label = 1; label < marks.count; ++label) {
    cv::Rect rect = rectOf(marks.stats, label);
    int area = marks.stats.at<int>(label, cv::CC_STAT_AREA);
    bool speck = area < std::max(4, height * height / 80);
    bool stroke = rect.width > 25 * height || rect.height > 6 * height ||
                  (rect.width * 3 < rect.height && rect.height > 2 * height);
    if (speck || stroke) continue;
    letters(rect).setTo(255, marks.labels(rect) == label);
  }
  // A card's coloured edge or a ruling that touches letters is one mark with them: its
  // straight runs, longer than any stroke of a letter, are taken out.
  cv::Mat runs = runsDownColumns(letters, height * 5 / 2) | runsAlongRows(letters, height * 8);
  cv::dilate(runs, runs, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  letters.setTo(0, runs);
  // Across: the space between words is below a letter's height; the gap between two
  // cells or columns is wider. Down: only an accent's gap to its letter.
  cv::Size reach(std::max(3, height * 9 / 10), std::max(1, height / 6));
  cv::Mat joined;
  cv::dilate(letters, joined, cv::getStructuringElement(cv::MORPH_RECT, reach));
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(joined, labels, stats, centroids, 8, CV_32S);
  // The letters of each phrase, the dilation's own growth taken off again.
  std::vector<cv::Rect> found;
  for (int label = 1; label < count; ++label) {
    cv::Rect rect = rectOf(stats, label);
    if (cv::countNonZero(letters(rect)) == 0) continue;
    // At the page's edge the dilation grew less than its reach.
    int left = rect.x == 0 ? 0 : reach.width / 2, top = rect.y == 0 ? 0 : reach.height / 2;
    int right = rect.br().x == ink.cols ? 0 : reach.width - 1 - reach.width / 2;
    int bottom = rect.br().y == ink.rows ? 0 : reach.height - 1 - reach.height / 2;
    rect = cv::Rect(rect.x + left, rect.y + top, rect.width - left - right, rect.height - top - bottom);
    if (rect.width <= 0 || rect.height <= 0) continue;
    // Along the page's side, a mark narrower than a letter is the sheet's edge or the
    // desk beyond it that the cut left: no print lies there, and read as "|" it would
    // begin every line beside it.
    bool atTheSide = rect.x == 0 || rect.br().x == ink.cols;
    if (atTheSide && rect.width < height) continue;
    std::vector<cv::Rect> lines = rect.height <= 2 * height ? std::vector{rect} : linesApart(letters, rect, height);
    found.insert(found.end(), lines.begin(), lines.end());
  }
  joinHalves(found, height);
  std::erase_if(found, [&](const cv::Rect& rect) { return rect.height < height / 2; });
  std::vector<TextPhrase> phrases;
  cv::Rect page(0, 0, ink.cols, ink.rows);
  int margin = std::max(2, height / 3);
  for (const cv::Rect& rect : found) {
    int left = rect.x - margin, top = rect.y - margin, right = rect.br().x + margin, bottom = rect.br().y + margin;
    for (const cv::Rect& other : found) {
      if (&other == &rect || marginKind == PhraseMargin::Full) continue;
      bool besideDown = other.y < rect.br().y && rect.y < other.br().y;
      bool besideAcross = other.x < rect.br().x && rect.x < other.br().x;
      if (besideAcross && other.y >= rect.br().y) bottom = std::min(bottom, other.y);
      if (besideAcross && other.br().y <= rect.y) top = std::max(top, other.br().y);
      if (besideDown && other.x >= rect.br().x) right = std::min(right, other.x);
      if (besideDown && other.br().x <= rect.x) left = std::max(left, other.br().x);
    }
    cv::Rect box = cv::Rect(left, top, right - left, bottom - top) & page;
    phrases.push_back({{box.x, box.y, box.width, box.height}, rect.height > 2 * height});
  }
  std::sort(phrases.begin(), phrases.end(), [](const TextPhrase& a, const TextPhrase& b) { return a.box.y < b.box.y; });
  return phrases;
}

}  // namespace quorvel::server::reader
