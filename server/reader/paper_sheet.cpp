#include "server/reader/paper_sheet.h"

#include "server/reader/picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::server::reader {
namespace {

// The sheet is looked for on a copy this size: its edge is the strongest in the picture.
constexpr double searchSide = 640;
// A sheet smaller than this share of the picture is a card or a label on the page.
constexpr double smallestSheetShare = 0.25;
// Just outside a sheet's edge the desk is at most this bright against the paper just
// inside; on a scan the paper goes on past a table's frame at the same brightness.
constexpr double deskContrast = 0.8;

double length(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The four points clockwise from the top left: smallest and largest sum of the
// coordinates, smallest and largest difference.
std::array<cv::Point2f, 4> clockwise(const std::vector<cv::Point>& quad) {
  std::array<cv::Point2f, 4> corners;
  auto bySum = [](cv::Point a, cv::Point b) { return a.x + a.y < b.x + b.y; };
  auto byDifference = [](cv::Point a, cv::Point b) { return a.x - a.y < b.x - b.y; };
  corners[0] = *std::min_element(quad.begin(), quad.end(), bySum);
  corners[2] = *std::max_element(quad.begin(), quad.end(), bySum);
  corners[1] = *std::max_element(quad.begin(), quad.end(), byDifference);
  corners[3] = *std::min_element(quad.begin(), quad.end(), byDifference);
  return corners;
}

// The median brightness of the pixels of `gray` on the outline `quad` grown or shrunk
// by `offset` pixels about its centre.
double brightnessAlong(const cv::Mat& gray, const std::vector<cv::Point>& quad, double offset) {
  cv::Point2f centre(0, 0);
  for (cv::Point corner : quad) centre += cv::Point2f(corner) * 0.25f;
  std::vector<cv::Point> moved;
  for (cv::Point corner : quad) {
    cv::Point2f away = cv::Point2f(corner) - centre;
    float distance = float(std::hypot(away.x, away.y));
    moved.push_back(cv::Point(cv::Point2f(corner) + away * float(offset / std::max(1.0f, distance))));
  }
  cv::Mat outline = cv::Mat::zeros(gray.size(), CV_8U);
  cv::polylines(outline, moved, true, cv::Scalar(255), 3);
  std::vector<unsigned char> shades;
  for (int y = 0; y < gray.rows; ++y) {
    for (int x = 0; x < gray.cols; ++x) {
      if (outline.at<unsigned char>(y, x)) shades.push_back(gray.at<unsigned char>(y, x));
    }
  }
  if (shades.empty()) return 0;
  std::nth_element(shades.begin(), shades.begin() + shades.size() / 2, shades.end());
  return shades[shades.size() / 2];
}

// Where the line through `a` and `b` meets the line through `c` and `d`; none when they
// run within a few degrees of each other, as no two sides of a sheet do.
std::optional<cv::Point2f> crossing(cv::Point2f a, cv::Point2f b, cv::Point2f c, cv::Point2f d) {
  cv::Point2f along = b - a, other = d - c;
  double across = double(along.x) * other.y - double(along.y) * other.x;
  if (std::abs(across) < 0.2 * length(a, b) * length(c, d)) return std::nullopt;
  double share = (double(c.x - a.x) * other.y - double(c.y - a.y) * other.x) / across;
  return a + along * float(share);
}

// The four corners of a sheet whose outline, the convex `hull` of the points of its
// `edge` left in the picture, the picture's edge cuts: the hull's stretches from the
// picture's edge to its edge that the sheet's edge does not run along are the cut, the
// runs between them the sheet's sides, each split where it turns one of the sheet's
// corners, and each corner the cut took lies where the sides beside it meet, beyond the
// picture. A cut short beside the sheet's sides still took its corner: the point where
// the outline leaves the picture lies some way from it. None when the outline is no
// four-sided sheet cut that way.
std::optional<std::vector<cv::Point>> cornersBeyondThePicture(const std::vector<cv::Point>& hull,
                                                              const std::vector<cv::Point>& edge, cv::Size picture) {
  // A point this near the picture's edge lies on it: the outline runs a line's width inside.
  int near = std::max(4, std::max(picture.width, picture.height) / 100);
  // Which of the picture's edges a point lies on, one bit each.
  auto edgesOf = [&](cv::Point point) {
    return int(point.x <= near) | int(point.y <= near) << 1 | int(point.x >= picture.width - 1 - near) << 2 |
           int(point.y >= picture.height - 1 - near) << 3;
  };
  // Fine enough to keep a short cut, coarse enough to take a blurred corner for a point.
  std::vector<cv::Point> outline;
  cv::approxPolyDP(hull, outline, 0.004 * cv::arcLength(hull, true), true);
  std::size_t count = outline.size();
  // The points of `edge` within a line's width of the line through `from` and `to`, but
  // for those at its ends, which round a corner or run along the cut.
  auto pointsAlong = [&](cv::Point from, cv::Point to) {
    cv::Point2f start(from), along = cv::Point2f(to) - start;
    double span = length(from, to);
    std::vector<cv::Point2f> points;
    for (cv::Point point : edge) {
      cv::Point2f offset = cv::Point2f(point) - start;
      double at = offset.dot(along) / span, away = std::abs(offset.cross(along)) / span;
      if (away <= 2.5 && at > near && at < span - near && !edgesOf(point)) points.emplace_back(point);
    }
    return points;
  };
  // Whether the sheet's edge runs along most of the piece of outline from `from` to `to`.
  auto traced = [&](cv::Point from, cv::Point to) {
    constexpr int pieces = 20;
    std::vector<bool> held(pieces);
    double span = length(from, to);
    for (cv::Point2f point : pointsAlong(from, to)) {
      double at = (point - cv::Point2f(from)).dot(cv::Point2f(to - from)) / (span * span);
      held[std::clamp(int(at * pieces), 0, pieces - 1)] = true;
    }
    return std::count(held.begin(), held.end(), true) * 2 >= pieces;
  };
  // A piece of outline along one of the picture's edges is the cut, and so is one across
  // a corner of the picture, from one edge to another, over the sheet's paper; along the
  // sheet's edge, it is a side of the sheet.
  auto cutAt = [&](std::size_t at) {
    cv::Point from = outline[at], to = outline[(at + 1) % count];
    int edges = edgesOf(from), toEdges = edgesOf(to);
    return (edges & toEdges) != 0 || (edges && toEdges && !traced(from, to));
  };
  // The sides begin after a cut, or at a point of the edge where a cut too short for the
  // outline's detail took a corner.
  std::size_t first = 0;
  while (first < count && !cutAt(first)) ++first;
  if (first == count) {
    first = 0;
    while (first < count && !edgesOf(outline[first])) ++first;
    if (first == count) return std::nullopt;
  } else {
    first = (first + 1) % count;
  }
  // A side turns less than this between its pieces; the sheet's corners turn near a right angle.
  const double straight = std::cos(30 * CV_PI / 180);
  // A piece of outline shorter than this is the rounding of a blurred corner.
  const double shortest = 0.05 * searchSide;
  // Each side as the outline's points it runs between.
  std::vector<std::pair<cv::Point, cv::Point>> sides;
  bool joinsLast = false;
  for (std::size_t step = 0; step < count; ++step) {
    std::size_t at = (first + step) % count;
    if (cutAt(at)) {
      joinsLast = false;
      continue;
    }
    cv::Point from = outline[at], to = outline[(at + 1) % count];
    if (length(from, to) < shortest) continue;
    if (joinsLast) {
      auto& [start, end] = sides.back();
      cv::Point2f along = end - start, next = to - from;
      if (along.dot(next) > straight * length(start, end) * length(from, to)) {
        end = to;
        continue;
      }
    }
    sides.emplace_back(from, to);
    joinsLast = true;
  }
  if (sides.size() != 4) return std::nullopt;
  // Each side's line fitted through the points of the edge along it: where a cut too
  // short for the hull's detail took a corner, the hull's side ends at the picture's
  // edge, short of it.
  std::vector<std::pair<cv::Point2f, cv::Point2f>> lines;
  for (const auto& [from, to] : sides) {
    std::vector<cv::Point2f> onSide = pointsAlong(from, to);
    if (onSide.size() < 2) {
      lines.emplace_back(from, to);
      continue;
    }
    cv::Vec4f line;
    cv::fitLine(onSide, line, cv::DIST_L2, 0, 0.01, 0.01);
    cv::Point2f through(line[2], line[3]), direction(line[0], line[1]);
    lines.emplace_back(through, through + direction * float(length(from, to)));
  }
  std::vector<cv::Point> corners;
  for (std::size_t at = 0; at < 4; ++at) {
    const auto& [a, b] = lines[at];
    const auto& [c, d] = lines[(at + 1) % 4];
    std::optional<cv::Point2f> corner = crossing(a, b, c, d);
    // A corner farther beyond the picture than half its size belongs to sides that
    // only nearly meet: no sheet's.
    if (!corner || corner->x < -picture.width / 2.0f || corner->y < -picture.height / 2.0f ||
        corner->x > picture.width * 1.5f || corner->y > picture.height * 1.5f)
      return std::nullopt;
    corners.emplace_back(cvRound(corner->x), cvRound(corner->y));
  }
  if (!cv::isContourConvex(corners)) return std::nullopt;
  return corners;
}

// The corners of `quad`, an outline of `area` pixels in the gray small picture, when it
// is a sheet's: smaller than the whole picture, with a desk darker than paper round it.
std::optional<std::array<cv::Point2f, 4>> checkedSheet(const cv::Mat& gray, const std::vector<cv::Point>& quad,
                                                       double area) {
  // The whole picture's frame is no sheet: nothing lies around it.
  if (area > 0.97 * double(gray.cols) * gray.rows) return std::nullopt;
  double margin = std::max(3.0, 0.01 * std::max(gray.cols, gray.rows));
  double outside = brightnessAlong(gray, quad, margin), inside = brightnessAlong(gray, quad, -margin);
  if (outside > deskContrast * inside) return std::nullopt;
  std::array<cv::Point2f, 4> corners = clockwise(quad);
  for (int side = 0; side < 4; ++side) {
    if (length(corners[side], corners[(side + 1) % 4]) < 0.2 * searchSide) return std::nullopt;
  }
  return corners;
}

// Fills the part of `cut`, the sheet squared up by `squaring` from a picture of `size`,
// that lay beyond the picture, where its corner was cut off, in the paper's shade just
// inside the cut's edge: smeared from the picture's edge, the rulings and letters that
// reach it would run on as streaks, and the engine read them as noise.
void paperBeyondThePicture(cv::Mat& cut, cv::Size size, const cv::Mat& squaring) {
  // Most photos hold the whole sheet: the cut's corners, taken back into the picture, lie
  // inside it, and so does all between them.
  std::vector<cv::Point2f> frame = {cv::Point2f(0, 0), cv::Point2f(float(cut.cols), 0),
                                    cv::Point2f(float(cut.cols), float(cut.rows)), cv::Point2f(0, float(cut.rows))},
                           seen;
  cv::perspectiveTransform(frame, seen, squaring.inv());
  cv::Rect2f picture(0, 0, float(size.width), float(size.height));
  if (std::all_of(seen.begin(), seen.end(), [&](cv::Point2f corner) { return picture.contains(corner); })) return;
  cv::Mat inPicture;
  cv::warpPerspective(cv::Mat(size, CV_8U, cv::Scalar(255)), inPicture, squaring, cut.size(), cv::INTER_NEAREST,
                      cv::BORDER_CONSTANT, cv::Scalar(0));
  cv::Mat beyond = inPicture == 0;
  if (cv::countNonZero(beyond) == 0) return;
  // The paper along the cut's edge: the lighter half of a band inside it, as ink lies there too.
  int reach = std::max(9, std::max(cut.cols, cut.rows) / 100) | 1;
  cv::Mat band;
  cv::dilate(beyond, band, cv::getStructuringElement(cv::MORPH_RECT, {reach, reach}));
  band &= inPicture;
  cv::Mat gray;
  cv::cvtColor(cut, gray, cv::COLOR_BGR2GRAY);
  std::vector<unsigned char> shades;
  for (int y = 0; y < band.rows; ++y) {
    for (int x = 0; x < band.cols; ++x) {
      if (band.at<unsigned char>(y, x)) shades.push_back(gray.at<unsigned char>(y, x));
    }
  }
  if (shades.empty()) return;
  auto middle = shades.begin() + std::ptrdiff_t(shades.size() / 2);
  std::nth_element(shades.begin(), middle, shades.end());
  cv::Mat paper = band & (gray >= *middle);
  cut.setTo(cv::mean(cut, paper), beyond);
}

}  // namespace

std::optional<std::array<cv::Point2f, 4>> sheetCorners(const cv::Mat& color) {
  double scale = std::min(1.0, searchSide / std::max(color.cols, color.rows));
  cv::Mat small, gray;
  cv::resize(color, small, cv::Size(), scale, scale, cv::INTER_AREA);
  cv::cvtColor(small, gray, cv::COLOR_BGR2GRAY);
  cv::GaussianBlur(gray, gray, {5, 5}, 0);
  cv::Mat edges;
  cv::Canny(gray, edges, 30, 90);
  // Closes the gaps a blurred or shaded edge leaves, so the sheet's outline is one curve.
  cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  std::vector<std::vector<cv::Point>> contours;
  // Every point of the outlines: a sheet's side is told from a cut across its paper by
  // the points along it.
  cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
  double pictureArea = double(gray.cols) * gray.rows;
  std::optional<std::vector<cv::Point>> best;
  double bestArea = smallestSheetShare * pictureArea;
  // The pieces of outline the picture's edge cuts off, which together may be one
  // sheet's whose corner lies outside the picture.
  std::vector<cv::Point> cutPieces;
  cv::Rect inner(2, 2, gray.cols - 4, gray.rows - 4);
  for (const std::vector<cv::Point>& contour : contours) {
    bool cut = std::any_of(contour.begin(), contour.end(), [&](cv::Point point) { return !inner.contains(point); });
    if (cut && cv::arcLength(contour, false) > 0.4 * searchSide)
      cutPieces.insert(cutPieces.end(), contour.begin(), contour.end());
    std::vector<cv::Point> hull, quad;
    cv::convexHull(contour, hull);
    double area = cv::contourArea(hull);
    if (area <= bestArea) continue;
    cv::approxPolyDP(hull, quad, 0.02 * cv::arcLength(hull, true), true);
    if (quad.size() != 4 || !cv::isContourConvex(quad)) continue;
    best = quad;
    bestArea = area;
  }
  std::optional<std::array<cv::Point2f, 4>> sheet;
  if (!cutPieces.empty()) {
    std::vector<cv::Point> hull;
    cv::convexHull(cutPieces, hull);
    double area = cv::contourArea(hull);
    std::optional<std::vector<cv::Point>> quad = cornersBeyondThePicture(hull, cutPieces, gray.size());
    // At least as large: the same outline as the largest, found whole but for its cut corner.
    if (area >= bestArea && quad) sheet = checkedSheet(gray, *quad, area);
  }
  if (!sheet && best) sheet = checkedSheet(gray, *best, bestArea);
  if (!sheet) return std::nullopt;
  for (cv::Point2f& corner : *sheet) corner *= float(1 / scale);
  return sheet;
}

cv::Mat cutOutSheet(const cv::Mat& color, const std::array<cv::Point2f, 4>& corners, const std::vector<cv::Rect>& keep,
                    CutMargin cutMargin) {
  int width = int(std::max(length(corners[0], corners[1]), length(corners[3], corners[2])));
  int height = int(std::max(length(corners[0], corners[3]), length(corners[1], corners[2])));
  std::array<cv::Point2f, 4> square = {cv::Point2f(0, 0), cv::Point2f(float(width), 0),
                                       cv::Point2f(float(width), float(height)), cv::Point2f(0, float(height))};
  cv::Mat squaring = cv::getPerspectiveTransform(corners.data(), square.data());
  std::vector<cv::Point2f> letters = cornersOf(keep), squared;
  if (!letters.empty()) cv::perspectiveTransform(letters, squared, squaring);
  // Letters far beyond the sheet are on something else on the desk; marks just beyond
  // its edge are the edge itself, and a strip of desk along it would pass for a ruling.
  cv::Rect2f sheet(0, 0, float(width), float(height));
  auto beyond = [&](cv::Point2f point, float share) {
    float x = share * float(width), y = share * float(height);
    return point.x < -x || point.y < -y || point.x > width + x || point.y > height + y;
  };
  cv::Rect2f frame = sheet;
  for (cv::Point2f point : squared) {
    if (beyond(point, 0.015f) && !beyond(point, 0.25f)) frame |= cv::Rect2f(point, cv::Size2f(1, 1));
  }
  cv::Mat shift = (cv::Mat_<double>(3, 3) << 1, 0, -std::floor(frame.x), 0, 1, -std::floor(frame.y), 0, 0, 1);
  cv::Size size(int(std::ceil(frame.br().x) - std::floor(frame.x)), int(std::ceil(frame.br().y) - std::floor(frame.y)));
  cv::Mat cut;
  cv::warpPerspective(color, cut, shift * squaring, size, cv::INTER_CUBIC, cv::BORDER_REPLICATE);
  paperBeyondThePicture(cut, color.size(), shift * squaring);
  if (cutMargin == CutMargin::None || keep.empty()) return cut;
  cv::Rect2f picture(0, 0, float(color.cols - 1), float(color.rows - 1));
  bool cutByThePicture = std::any_of(corners.begin(), corners.end(), [&](cv::Point2f corner) {
    return corner.x <= 1 || corner.y <= 1 || corner.x >= picture.width - 1 || corner.y >= picture.height - 1;
  });
  if (!cutByThePicture) return cut;
  auto tallest = std::max_element(keep.begin(), keep.end(),
                                  [](const cv::Rect& a, const cv::Rect& b) { return a.height < b.height; });
  int margin = tallest->height;
  // In the paper's own shade along the cut's edge: white beside paper photographed gray
  // would make an edge of its own.
  cv::Mat edge = cv::Mat::ones(cut.size(), CV_8U) * 255;
  edge(cv::Rect(1, 1, std::max(0, cut.cols - 2), std::max(0, cut.rows - 2))).setTo(0);
  cv::Scalar paper = cv::mean(cut, edge);
  cv::copyMakeBorder(cut, cut, margin, margin, margin, margin, cv::BORDER_CONSTANT, paper);
  return cut;
}

}  // namespace quorvel::server::reader
