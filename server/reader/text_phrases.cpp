#include "server/reader/text_phrases.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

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

// The median height of the marks shaped like letters: not specks, not strokes of a
// ruling, not blocks.
int medianLetterHeight(const Marks& marks, const cv::Size& page) {
  std::vector<int> heights;
  for (int label = 1; label < marks.count; ++label) {
    cv::Rect rect = rectOf(marks.stats, label);
    if (rect.height < 6 || rect.height > page.height / 8 || rect.width > 4 * rect.height) continue;
    if (marks.stats.at<int>(label, cv::CC_STAT_AREA) < rect.area() / 8) continue;
    heights.push_back(rect.height);
  }
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  return heights[heights.size() / 2];
}

}  // namespace

int letterHeight(const cv::Mat& ink) { return medianLetterHeight(marksOf(ink), ink.size()); }

std::vector<TextPhrase> textPhrases(const cv::Mat& ink) {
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
    if (rect.height < height / 2 || cv::countNonZero(letters(rect)) == 0) continue;
    rect.x += reach.width / 2, rect.width -= reach.width - 1;
    rect.y += reach.height / 2, rect.height -= reach.height - 1;
    found.push_back(rect);
  }
  std::vector<TextPhrase> phrases;
  cv::Rect page(0, 0, ink.cols, ink.rows);
  int margin = std::max(2, height / 3);
  for (const cv::Rect& rect : found) {
    // A margin round the letters, up to the letters of the phrases around: the
    // engine reads nothing from a line with the tops of the next one's letters in it.
    int left = rect.x - margin, top = rect.y - margin, right = rect.br().x + margin, bottom = rect.br().y + margin;
    for (const cv::Rect& other : found) {
      if (&other == &rect) continue;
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
