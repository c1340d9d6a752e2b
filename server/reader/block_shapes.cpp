#include "server/reader/block_shapes.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace quorvel::server::reader {
namespace {

// A shape's extent at each step along one axis: the first and last of its pixels in
// each column, or in each row (`byRows`).
struct FillExtent {
  int first = -1, last = -1;
};

std::vector<FillExtent> extentsOf(const cv::Mat& shape, bool byRows) {
  int steps = byRows ? shape.rows : shape.cols, across = byRows ? shape.cols : shape.rows;
  std::vector<FillExtent> extents(steps);
  for (int step = 0; step < steps; ++step) {
    for (int at = 0; at < across; ++at) {
      bool inside = byRows ? shape.at<unsigned char>(step, at) : shape.at<unsigned char>(at, step);
      if (!inside) continue;
      if (extents[step].first < 0) extents[step].first = at;
      extents[step].last = at;
    }
  }
  return extents;
}

// Where the extent changes for good, farther than `tolerance` (a photo's ragged edge
// changes it for a few steps only): the steps the shape is cut at, each part at least
// twice the tolerance long.
std::vector<int> cutsOf(const std::vector<FillExtent>& extents, int tolerance) {
  auto differs = [&](const FillExtent& a, const FillExtent& b) {
    return a.first < 0 || b.first < 0 || std::abs(a.first - b.first) > tolerance ||
           std::abs(a.last - b.last) > tolerance;
  };
  int steps = int(extents.size()), least = 2 * tolerance;
  std::vector<int> cuts;
  int start = 0;
  for (int step = start + least; step + least <= steps; ++step) {
    const FillExtent& reference = extents[start + tolerance];
    bool lasting = true;
    for (int ahead = step; ahead < step + tolerance && lasting; ++ahead) lasting = differs(extents[ahead], reference);
    if (!differs(extents[step], reference) || !lasting) continue;
    cuts.push_back(step);
    start = step;
    step += least - 1;
  }
  return cuts;
}

// Which way a shape's cuts run: down the page, its parts side by side, or across it.
enum class CutRun { Down, Across };

struct FillParts {
  std::vector<int> cuts;
  std::vector<int> breadths;  // of each part, across the cuts' run
};

// The parts a shape cut `run` makes, with the breadth of each: its width when the cuts
// run down, its height when they run across.
FillParts partsOf(const cv::Mat& shape, CutRun run, int tolerance) {
  bool byRows = run == CutRun::Across;
  FillParts parts{cutsOf(extentsOf(shape, byRows), tolerance), {}};
  int length = byRows ? shape.rows : shape.cols;
  int from = 0;
  for (size_t part = 0; part <= parts.cuts.size(); ++part) {
    int to = part < parts.cuts.size() ? parts.cuts[part] : length;
    parts.breadths.push_back(to - from);
    from = to;
  }
  return parts;
}

// How far apart the breadths are: the widest over the narrowest.
double spreadOf(const std::vector<int>& breadths) {
  auto [least, most] = std::minmax_element(breadths.begin(), breadths.end());
  return double(*most) / std::max(1, *least);
}

// How far apart the middle half of `breadths` lies, over their median: a header band
// or a class of many hours aside.
double middleSpreadOf(std::vector<int> breadths) {
  std::sort(breadths.begin(), breadths.end());
  size_t count = breadths.size();
  return double(breadths[count * 3 / 4] - breadths[count / 4]) / std::max(1, breadths[count / 2]);
}

// The runs of `profile` (ink counted along one axis) with gaps shorter than `gap`
// between them merged: the groups of text along that axis.
struct TextRun {
  int from, to;
};
std::vector<TextRun> textGroups(const cv::Mat& profile, int gap) {
  std::vector<TextRun> groups;
  for (int at = 0; at < int(profile.total()); ++at) {
    if (profile.at<int>(int(at)) == 0) continue;
    if (!groups.empty() && at - groups.back().to <= gap) groups.back().to = at + 1;
    else groups.push_back({at, at + 1});
  }
  return groups;
}

// The median height of the letters of `ink`, specks aside.
int blockLetterHeight(const cv::Mat& ink) {
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
  std::vector<int> heights;
  for (int label = 1; label < count; ++label) {
    if (stats.at<int>(label, cv::CC_STAT_AREA) >= 6) heights.push_back(stats.at<int>(label, cv::CC_STAT_HEIGHT));
  }
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  return heights[heights.size() / 2];
}

}  // namespace

cv::Mat classCuts(const cv::Mat& blocks, const cv::Mat& ink) {
  cv::Mat cuts = cv::Mat::zeros(blocks.size(), CV_8U);
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(blocks, labels, stats, centroids, 4, CV_32S);
  for (int label = 1; label < count; ++label) {
    cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                 stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    if (box.width < 48 || box.height < 48) continue;
    cv::Mat shape = labels(box) == label;
    cv::Mat text = ink(box) & shape;
    int height = blockLetterHeight(text);
    if (height == 0) continue;
    // Words on a line stand far closer, and a class's lines, than two classes' text.
    int gap = 3 * height / 2;
    cv::Mat columns, rows;
    cv::reduce(text / 255, columns, 0, cv::REDUCE_SUM, CV_32S);
    cv::reduce(text / 255, rows, 1, cv::REDUCE_SUM, CV_32S);
    std::vector<TextRun> across = textGroups(columns, gap), down = textGroups(rows, gap);
    // Two groups one way only: text in groups both ways, or in more, is a band's over
    // the days, or a class's lines apart, no two classes one after the other.
    if ((across.size() == 2) == (down.size() == 2) || across.size() > 2 || down.size() > 2) continue;
    bool side = across.size() == 2;
    const std::vector<TextRun>& groups = side ? across : down;
    // The second class's text set in from its start as the first's is, and clear of it.
    int lead = groups.front().from, at = groups.back().from - lead;
    if (lead < 2 || at - 1 <= groups.front().to || at + 2 >= groups.back().from) continue;
    cv::Rect wall = side ? cv::Rect(at - 1, 0, 3, box.height) : cv::Rect(0, at - 1, box.width, 3);
    cuts(box)(wall).setTo(255, shape(wall));
  }
  return cuts;
}

cv::Mat blockCuts(const cv::Mat& fill) {
  cv::Mat cuts = cv::Mat::zeros(fill.size(), CV_8U);
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(fill, labels, stats, centroids, 4, CV_32S);
  auto boxOf = [&](int label) {
    return cv::Rect(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                    stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
  };
  // Nearly all of a rectangle's box is its own, ragged edges and rounded corners aside.
  constexpr double rectangular = 0.95;
  int tolerance = std::max(12, std::max(fill.cols, fill.rows) / 50);
  // A band of colour behind a whole row of the table, nearly as wide or high as all
  // the fill, is no class, nor is a shape it is part of cut.
  std::vector<cv::Point> filled;
  cv::findNonZero(fill, filled);
  cv::Rect all = filled.empty() ? cv::Rect() : cv::boundingRect(filled);
  auto band = [&](const cv::Rect& box, CutRun run) {
    return run == CutRun::Down ? box.width * 10 > all.width * 9 : box.height * 10 > all.height * 9;
  };
  // A grid's days are all one breadth, its classes of many lengths: the single blocks'
  // widths and heights tell which way the days run, and with them which way to cut.
  std::vector<int> widths, heights;
  for (int label = 1; label < count; ++label) {
    cv::Rect box = boxOf(label);
    if (stats.at<int>(label, cv::CC_STAT_AREA) >= rectangular * box.area() && box.width > 2 * tolerance &&
        box.height > 2 * tolerance && !band(box, CutRun::Down) && !band(box, CutRun::Across)) {
      widths.push_back(box.width), heights.push_back(box.height);
    }
  }
  size_t singles = widths.size();
  for (int label = 1; label < count; ++label) {
    cv::Rect box = boxOf(label);
    if (stats.at<int>(label, cv::CC_STAT_AREA) >= rectangular * box.area()) continue;
    cv::Mat shape = labels(box) == label;
    // Cut down the columns, the parts side by side, or across the rows: the way the
    // single blocks are all of one breadth, or with few of them, the way that leaves
    // parts of one breadth.
    FillParts down = partsOf(shape, CutRun::Down, tolerance), across = partsOf(shape, CutRun::Across, tolerance);
    bool cutDown;
    if (singles >= 3 && middleSpreadOf(widths) != middleSpreadOf(heights)) {
      cutDown = middleSpreadOf(widths) < middleSpreadOf(heights);
    } else {
      double downSpread = spreadOf(down.breadths), acrossSpread = spreadOf(across.breadths);
      cutDown = downSpread < acrossSpread || (downSpread == acrossSpread && down.cuts.size() <= across.cuts.size());
    }
    if (band(box, cutDown ? CutRun::Down : CutRun::Across)) continue;
    for (int cut : cutDown ? down.cuts : across.cuts) {
      // Either side of where the change is seen, as far as a blurred edge spreads.
      constexpr int settled = 7;
      cv::Rect wall = cutDown ? cv::Rect(cut - settled / 2, 0, settled, box.height)
                              : cv::Rect(0, cut - settled / 2, box.width, settled);
      wall &= cv::Rect(0, 0, box.width, box.height);
      cuts(box)(wall).setTo(255, shape(wall));
    }
  }
  return cuts;
}

}  // namespace quorvel::server::reader
