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
  cv::Mat joined;
  cv::dilate(letters, joined,
             cv::getStructuringElement(cv::MORPH_RECT, {std::max(3, height * 9 / 10), std::max(1, height / 6)}));
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(joined, labels, stats, centroids, 8, CV_32S);
  std::vector<TextPhrase> phrases;
  cv::Rect page(0, 0, ink.cols, ink.rows);
  int margin = std::max(2, height / 3);
  for (int label = 1; label < count; ++label) {
    cv::Rect rect = rectOf(stats, label);
    if (rect.height < height / 2 || cv::countNonZero(letters(rect)) == 0) continue;
    // The dilation's own growth taken off again, a margin put round the letters.
    cv::Rect box(rect.x - margin, rect.y - margin, rect.width + 2 * margin, rect.height + 2 * margin);
    box &= page;
    phrases.push_back({{box.x, box.y, box.width, box.height}, rect.height > 2 * height});
  }
  std::sort(phrases.begin(), phrases.end(), [](const TextPhrase& a, const TextPhrase& b) { return a.box.y < b.box.y; });
  return phrases;
}

}  // namespace quorvel::server::reader
