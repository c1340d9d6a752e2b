#include "server/reader/paper_grain.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace quorvel::server::reader {
namespace {

// How far about each pixel its paper's own shade is taken from. A page enlarged for
// reading spreads each speck of grain over a few pixels: a deviation from the mean of
// the next few pixels counted a third less of it at 2,800 px than at 2,000. Taken over a
// wider spread it counts the grain whole at any enlargement up to twice.
constexpr double paperShadeSpread = 4.0;
// How far clear of the letters' threshold the paper is measured: the soft edges of
// blurred letters reach past it.
constexpr int clearOfLetters = 3;
// Fewer paper pixels than this tell nothing.
constexpr int leastPaper = 20;
// A normal deviation is 1.48 times the median distance from the mean.
constexpr double deviationPerMedianDistance = 1.4826;

}  // namespace

double paperGrain(const cv::Mat& piece) {
  cv::Mat split, paper;
  cv::threshold(piece, split, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
  if (std::size_t(cv::countNonZero(split)) * 2 < split.total()) split = 255 - split;
  cv::erode(split, paper, cv::Mat(), {-1, -1}, clearOfLetters);
  if (cv::countNonZero(paper) < leastPaper) return -1;
  // The paper's own shade about each pixel, from its paper alone: the letters beside it
  // would darken it.
  cv::Mat shades, weights, paperSum, paperWeight, shade, residual;
  piece.convertTo(shades, CV_32F);
  paper.convertTo(weights, CV_32F, 1.0 / 255);
  cv::GaussianBlur(shades.mul(weights), paperSum, {0, 0}, paperShadeSpread);
  cv::GaussianBlur(weights, paperWeight, {0, 0}, paperShadeSpread);
  cv::divide(paperSum, paperWeight + 1e-3, shade);
  cv::absdiff(shades, shade, residual);
  // The median distance: the paper still darkened next to a blurred letter is a few of
  // its pixels, which would weigh in a mean.
  std::vector<float> distances;
  for (int y = 0; y < piece.rows; ++y) {
    const uchar* isPaper = paper.ptr<uchar>(y);
    const float* distance = residual.ptr<float>(y);
    for (int x = 0; x < piece.cols; ++x) {
      if (isPaper[x]) distances.push_back(distance[x]);
    }
  }
  auto middle = distances.begin() + std::ptrdiff_t(distances.size() / 2);
  std::nth_element(distances.begin(), middle, distances.end());
  return *middle * deviationPerMedianDistance;
}

}  // namespace quorvel::server::reader
