#include "server/reader/table_grid.h"

#include "server/reader/text_phrases.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace quorvel::server::reader {
namespace {

// The box of connected component `label`, from connectedComponentsWithStats's `stats`.
cv::Rect componentBox(const cv::Mat& stats, int label) {
  return {stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
          stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT)};
}

// `strokes` without each stroke whose box `dropped` tells is none.
template <class Dropped>
cv::Mat withoutStrokes(const cv::Mat& strokes, Dropped dropped) {
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(strokes, labels, stats, centroids, 8, CV_32S);
  cv::Mat kept = strokes.clone();
  for (int label = 1; label < count; ++label) {
    cv::Rect box = componentBox(stats, label);
    if (dropped(box)) kept(box).setTo(0, labels(box) == label);
  }
  return kept;
}

// The strokes of `strokes` that are rulings, not the run-together tops and feet of a
// line of bold print seen blurred: along a ruling, beside it, lies paper.
cv::Mat withoutLetterRuns(const cv::Mat& strokes, const cv::Mat& ink) {
  // Beside it, past the soft or thick edge of a ruling itself.
  constexpr int apart = 3, beside = 6;
  cv::Rect page(0, 0, ink.cols, ink.rows);
  return withoutStrokes(strokes, [&](const cv::Rect& box) {
    cv::Rect above = cv::Rect(box.x, box.y - apart - beside, box.width, beside) & page;
    cv::Rect below = cv::Rect(box.x, box.br().y + apart, box.width, beside) & page;
    auto inked = [&](const cv::Rect& band) {
      return band.area() == 0 ? 0.0 : double(cv::countNonZero(ink(band))) / band.area();
    };
    return std::max(inked(above), inked(below)) > 0.3;
  });
}

// The strokes of `vertical` that are rulings, not the stems of large letters, as a
// title's over a small table enlarged. A stem is part of a mark shaped like a letter,
// about its own height, or stands beside one, as a lone "l" does; a ruling is a thin
// mark of its own, or part of the grid, and the letters it runs past are shorter than
// itself. Against the page's letters, a stroke several of them long is a ruling
// whatever stands beside it.
cv::Mat withoutStems(const cv::Mat& vertical, const cv::Mat& horizontal, const cv::Mat& ink) {
  constexpr int longestStem = 5;  // letter heights
  int letters = letterHeight(255 - ink);
  // The marks of the page, found once a stroke short enough to be a stem asks for them.
  // The rulings across, with the soft edges a photo leaves them, are no letter's.
  cv::Mat labels, stats;
  int count = 0;
  auto findMarks = [&] {
    if (!labels.empty()) return;
    cv::Mat across, centroids;
    cv::dilate(horizontal, across, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    count = cv::connectedComponentsWithStats(ink & ~across, labels, stats, centroids, 8, CV_32S);
  };
  // A letter, or letters run together, of about the stroke's height: no hairline, no
  // frame round mostly paper.
  auto letterBeside = [&](int label, int length, int narrowest) {
    cv::Rect box = componentBox(stats, label);
    double area = stats.at<int>(label, cv::CC_STAT_AREA);
    return box.height * 2 >= length && box.height * 2 <= length * 3 && box.width >= narrowest &&
           area >= 0.15 * box.area();
  };
  cv::Rect page(0, 0, ink.cols, ink.rows);
  return withoutStrokes(vertical, [&](const cv::Rect& box) {
    int length = box.height;
    if (letters > 0 && length > longestStem * letters) return false;
    findMarks();
    int middle = box.y + length / 2;
    for (int x = box.x; x < box.br().x; ++x) {
      int own = labels.at<int>(middle, x);
      if (own > 0 && letterBeside(own, length, length * 2 / 5)) return true;
    }
    cv::Rect beside = cv::Rect(box.x - length, box.y, box.width + 2 * length, length) & page;
    for (int label = 1; label < count; ++label) {
      cv::Rect mark = componentBox(stats, label);
      cv::Rect shared = mark & beside;
      if (shared.height * 2 >= mark.height && letterBeside(label, length, mark.height * 3 / 10)) return true;
    }
    return false;
  });
}

// The strokes of `horizontal` that meet the rulings down the page, `vertical`, at an
// end, as a grid's lines do; a stroke floating inside a cell, shorter than a quarter of
// the page, is the tops of a line of bold print run together by a photo's blur, which
// paper above and below does not tell from a ruling when the stroke covers the letters'
// height. A gap the blur left where the lines meet is bridged by a hundredth of the page.
cv::Mat meetingRulings(const cv::Mat& horizontal, const cv::Mat& vertical) {
  int reach = std::max(3, std::max(horizontal.cols, horizontal.rows) / 100);
  cv::Rect page(0, 0, horizontal.cols, horizontal.rows);
  return withoutStrokes(horizontal, [&](const cv::Rect& box) {
    if (box.width * 4 >= horizontal.cols) return false;
    auto meets = [&](int x) {
      cv::Rect end = cv::Rect(x - reach, box.y - reach, 2 * reach + 1, box.height + 2 * reach) & page;
      return end.area() > 0 && cv::countNonZero(vertical(end)) > 0;
    };
    return !meets(box.x) && !meets(box.br().x - 1);
  });
}

std::string hexOf(const cv::Vec3b& bgr) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", bgr[2], bgr[1], bgr[0]);
  return text;
}

// The colour of the paper around each part of the page, on a copy `shrink` times
// smaller, so that a photo's dim or tinted light can be taken out of a cell's fill: the
// light's tint, from the brightest of the page's unsaturated pixels, at the brightness
// of the brightest pixels in a window wider than the cells. The tint is the page's
// own: a large cell's fill would pass for the paper's colour where it is printed.
constexpr int paperShrink = 8;
cv::Mat paperColour(const cv::Mat& page) {
  cv::Mat small, hsv;
  cv::resize(page, small, cv::Size(), 1.0 / paperShrink, 1.0 / paperShrink, cv::INTER_AREA);
  cv::cvtColor(small, hsv, cv::COLOR_BGR2HSV);
  std::vector<cv::Mat> planes;
  cv::split(hsv, planes);
  cv::Mat plain = planes[1] < 60;
  int reach = std::max(5, std::max(small.cols, small.rows) / 8) | 1;
  cv::Mat level;
  cv::dilate(planes[2], level, cv::getStructuringElement(cv::MORPH_RECT, {reach, reach}));
  cv::blur(level, level, {reach, reach});
  // The tint: the mean colour, over its brightness, of the brightest tenth of them.
  std::vector<unsigned char> shades;
  for (int y = 0; y < small.rows; ++y) {
    for (int x = 0; x < small.cols; ++x) {
      if (plain.at<unsigned char>(y, x)) shades.push_back(planes[2].at<unsigned char>(y, x));
    }
  }
  cv::Vec3d tint(1, 1, 1);
  if (!shades.empty()) {
    std::nth_element(shades.begin(), shades.begin() + shades.size() * 9 / 10, shades.end());
    unsigned char bright = std::max<unsigned char>(1, shades[shades.size() * 9 / 10]);
    cv::Vec3d sum(0, 0, 0);
    double weight = 0;
    for (int y = 0; y < small.rows; ++y) {
      for (int x = 0; x < small.cols; ++x) {
        unsigned char value = planes[2].at<unsigned char>(y, x);
        if (!plain.at<unsigned char>(y, x) || value < bright) continue;
        const cv::Vec3b& pixel = small.at<cv::Vec3b>(y, x);
        for (int c = 0; c < 3; ++c) sum[c] += double(pixel[c]) / value;
        ++weight;
      }
    }
    if (weight > 0) tint = sum / weight;
  }
  cv::Mat paper(small.size(), CV_8UC3);
  for (int y = 0; y < small.rows; ++y) {
    for (int x = 0; x < small.cols; ++x) {
      double value = level.at<unsigned char>(y, x);
      for (int c = 0; c < 3; ++c) paper.at<cv::Vec3b>(y, x)[c] = cv::saturate_cast<unsigned char>(value * tint[c]);
    }
  }
  return paper;
}

// The colour a cell's fill was printed in on white paper: the median of its pixels
// away from its letters and its edges, where a blurred stroke or a ruling tints it,
// each divided by the colour of the paper around the cell, so a photo's dim or tinted
// light is taken out. A fill is coloured when most of its pixels are, or when their
// median is, as a pastel is too pale for most of its pixels on their own.
std::optional<std::string> fillColor(const cv::Mat& page, const cv::Mat& ink, const cv::Mat& paper,
                                     const cv::Rect& rect, const cv::Mat& region) {
  constexpr int away = 3;
  cv::Mat inside;
  cv::erode(region, inside, cv::getStructuringElement(cv::MORPH_RECT, {2 * away + 1, 2 * away + 1}));
  if (cv::countNonZero(inside) == 0) inside = region;
  cv::Mat letters;
  cv::dilate(ink(rect), letters, cv::getStructuringElement(cv::MORPH_RECT, {2 * away + 1, 2 * away + 1}));
  cv::Point centre((rect.x + rect.width / 2) / paperShrink, (rect.y + rect.height / 2) / paperShrink);
  const cv::Vec3b& white = paper.at<cv::Vec3b>(std::min(centre.y, paper.rows - 1), std::min(centre.x, paper.cols - 1));
  auto saturation = [](int blue, int green, int red) {
    int most = std::max({blue, green, red}), least = std::min({blue, green, red});
    return most == 0 ? 0 : (most - least) * 255 / most;
  };
  std::vector<int> channels[3];
  int saturated = 0, counted = 0;
  for (int y = 0; y < rect.height; y += 2) {
    for (int x = 0; x < rect.width; x += 2) {
      if (!inside.at<unsigned char>(y, x) || letters.at<unsigned char>(y, x)) continue;
      const cv::Vec3b& pixel = page.at<cv::Vec3b>(rect.y + y, rect.x + x);
      int balanced[3];
      for (int c = 0; c < 3; ++c) {
        balanced[c] = std::min(255, pixel[c] * 255 / std::max(1, int(white[c])));
        channels[c].push_back(balanced[c]);
      }
      ++counted;
      if (saturation(balanced[0], balanced[1], balanced[2]) > 30 &&
          std::max({balanced[0], balanced[1], balanced[2]}) > 60)
        ++saturated;
    }
  }
  if (counted == 0) return std::nullopt;
  cv::Vec3b median;
  for (int c = 0; c < 3; ++c) {
    std::nth_element(channels[c].begin(), channels[c].begin() + channels[c].size() / 2, channels[c].end());
    median[c] = cv::saturate_cast<unsigned char>(channels[c][channels[c].size() / 2]);
  }
  // The median of a white cell on a photo stays within a few steps of grey.
  constexpr int palestFill = 9;
  bool pale =
      saturation(median[0], median[1], median[2]) >= palestFill && std::max({median[0], median[1], median[2]}) > 150;
  if (saturated * 2 < counted && !pale) return std::nullopt;
  return hexOf(median);
}

std::vector<TableCell> cellsOf(const cv::Mat& page, const cv::Mat& ink, const cv::Mat& walls) {
  cv::Mat paper = paperColour(page);
  cv::Mat open;
  cv::bitwise_not(walls, open);
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(open, labels, stats, centroids, 4, CV_32S);
  double pageArea = double(page.cols) * page.rows;
  std::vector<TableCell> cells;
  for (int label = 1; label < count; ++label) {
    cv::Rect rect = componentBox(stats, label);
    bool touchesEdge = rect.x <= 1 || rect.y <= 1 || rect.br().x >= page.cols - 1 || rect.br().y >= page.rows - 1;
    double area = stats.at<int>(label, cv::CC_STAT_AREA);
    if (touchesEdge || area < pageArea * 0.0004 || area > pageArea * 0.3 || rect.width < 12 || rect.height < 10) {
      continue;
    }
    // A cell is nearly rectangular; the odd shapes are gaps between tables and text.
    if (area < 0.7 * rect.area()) continue;
    cv::Mat region = labels(rect) == label;
    cells.push_back({{rect.x, rect.y, rect.width, rect.height}, fillColor(page, ink, paper, rect, region)});
  }
  return cells;
}

// Where the paper is coloured, the text on the colour included. Coloured ink is no
// fill: even with its letters run together, a line of it is too thin for a block. Nor
// are the fringes a JPEG leaves round light letters on a dark band, a shade too dark
// for a fill (a header's, or the days' down a grid's side): joined, they pass for a
// block the size of each name, whose wiped edge would cut its letters. Of a block's
// pixels, the letters and a photo's speckle aside, nearly all are coloured; of such
// fringes, joined, at most two thirds.
cv::Mat colourFill(const cv::Mat& page) {
  cv::Mat hsv;
  cv::cvtColor(page, hsv, cv::COLOR_BGR2HSV);
  std::vector<cv::Mat> planes;
  cv::split(hsv, planes);
  cv::Mat coloured = (planes[1] > 30) & (planes[2] > 60);
  cv::Mat fill;
  cv::morphologyEx(coloured, fill, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {9, 9}));
  int thickest = std::max(9, std::max(page.cols, page.rows) / 70) | 1;
  cv::morphologyEx(fill, fill, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {thickest, thickest}));
  // Large letters on a block leave holes in it, which belong to the block.
  cv::Mat outside;
  cv::copyMakeBorder(fill, outside, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
  cv::floodFill(outside, cv::Point(0, 0), 128);
  fill |= outside(cv::Rect(1, 1, fill.cols, fill.rows)) == 0;
  constexpr double leastColouredShare = 0.8;
  return withoutStrokes(fill, [&](const cv::Rect& box) {
    return cv::countNonZero(coloured(box)) < leastColouredShare * cv::countNonZero(fill(box));
  });
}

// A change of colour between two fills, larger than a photo's shading makes: summed
// over the three channels, and of the tint, the channels over their sum (times 255),
// as a shadow's edge across a block darkens it but keeps its tint.
constexpr double colourChange = 36, tintChange = 12;

// Where the fill inside `rect` turns most sharply from one colour to another along
// `axis` (0 across, 1 down), with the size of that step; none without one. The colour
// of each line of pixels across the axis, its letters left out, is compared a few
// pixels before and after: a step larger than a photo's shading makes over those
// pixels, in its tint too, is a change of colour.
struct ColourStep {
  int at = -1;  // page pixels along the axis
  double size = 0;
};
ColourStep colourStep(const cv::Mat& page, const cv::Mat& usable, const cv::Rect& rect, int axis) {
  int length = axis == 0 ? rect.width : rect.height;
  constexpr int window = 6, least = 24;  // pixels compared on each side; the narrowest block
  std::vector<cv::Vec3d> means(std::max(0, length));
  std::vector<bool> known(std::max(0, length));
  for (int at = 0; at < length; ++at) {
    cv::Vec3d sum(0, 0, 0);
    int count = 0, across = axis == 0 ? rect.height : rect.width;
    for (int other = 0; other < across; other += 2) {
      int x = rect.x + (axis == 0 ? at : other), y = rect.y + (axis == 0 ? other : at);
      if (!usable.at<unsigned char>(y, x)) continue;
      const cv::Vec3b& pixel = page.at<cv::Vec3b>(y, x);
      sum += cv::Vec3d(pixel[0], pixel[1], pixel[2]);
      ++count;
    }
    known[at] = count * 2 * 3 > across;  // a third of the line clear of letters
    if (known[at]) means[at] = sum / count;
  }
  auto meanOver = [&](int from, int to) -> std::optional<cv::Vec3d> {
    cv::Vec3d sum(0, 0, 0);
    int count = 0;
    for (int at = from; at < to; ++at) {
      if (known[at]) sum += means[at], ++count;
    }
    if (count * 2 < to - from) return std::nullopt;
    return sum / count;
  };
  ColourStep best{-1, colourChange};
  for (int at = least; at + least <= length; ++at) {
    std::optional<cv::Vec3d> before = meanOver(at - window, at), after = meanOver(at, at + window);
    if (!before || !after) continue;
    double step = 0, tintStep = 0;
    double beforeSum = std::max(1.0, (*before)[0] + (*before)[1] + (*before)[2]);
    double afterSum = std::max(1.0, (*after)[0] + (*after)[1] + (*after)[2]);
    for (int c = 0; c < 3; ++c) {
      step += std::abs((*before)[c] - (*after)[c]);
      tintStep += std::abs((*before)[c] / beforeSum - (*after)[c] / afterSum) * 255;
    }
    if (step > best.size && tintStep > tintChange) best = {(axis == 0 ? rect.x : rect.y) + at, step};
  }
  return best;
}

// Two classes printed side by side or one above the other in their own colours, with
// no ruling or paper between them, are two blocks: `rect` is cut where its colour
// changes most sharply, across or down, and each part again, with a wall in `walls`.
void wallColourSteps(const cv::Mat& page, const cv::Mat& block, const cv::Mat& usable, const cv::Rect& rect,
                     cv::Mat& walls, int depth) {
  if (depth == 0) return;
  ColourStep across = colourStep(page, usable, rect, 0), down = colourStep(page, usable, rect, 1);
  if (across.at < 0 && down.at < 0) return;
  cv::Rect first = rect, second = rect;
  cv::Rect wall;
  if (across.at >= 0 && (down.at < 0 || across.size >= down.size)) {
    wall = cv::Rect(across.at - 1, rect.y, 3, rect.height);
    first.width = across.at - rect.x, second.x = across.at, second.width = rect.br().x - across.at;
  } else {
    wall = cv::Rect(rect.x, down.at - 1, rect.width, 3);
    first.height = down.at - rect.y, second.y = down.at, second.height = rect.br().y - down.at;
  }
  // Only across the block itself: another block may lie within its bounds.
  walls(wall).setTo(255, block(wall));
  wallColourSteps(page, block, usable, first, walls, depth - 1);
  wallColourSteps(page, block, usable, second, walls, depth - 1);
}

// Where two fills of different colours meet: the fill's colour, its ink left out, in a
// window a few pixels before and after each pixel, across and down, differs by more
// than a photo's shading makes over those pixels, in its tint too, along a run longer
// than a letter's strokes. A JPEG and a photo's blur spread a small change of colour
// over more pixels than neighbours compare, and the windows stand past that spread.
// Classes touching across rows and days make one odd shape of fill, which these edges
// part into a block each. The binary page marks such an edge as ink, so letters are
// told from it by their shortness alone.
cv::Mat colourEdges(const cv::Mat& wholePage, const cv::Mat& wholeFill, const cv::Mat& wholeInk) {
  // The window's side across the edge and along it, and how far its middle stands from
  // the pixel on each side; how far an edge goes on at its ends, where the blurred
  // colour fades into the paper; and how far a run may lean each side, as a photo's
  // slant or its noise leans it.
  constexpr int window = 5, along = 15, apart = 4, reach = 1, lean = 1;
  int run = std::max(24, wholePage.cols / 60);
  cv::Mat wholeEdges = cv::Mat::zeros(wholePage.size(), CV_8U);
  // No edge lies farther from the fill than it is compared and reaches: the page about
  // the fill alone is looked at, most pages having none, or a few blocks on a large page.
  std::vector<cv::Point> filled;
  cv::findNonZero(wholeFill, filled);
  if (filled.empty()) return wholeEdges;
  constexpr int beyondTheFill = apart + along / 2 + reach + lean + 2;
  cv::Rect around = cv::boundingRect(filled);
  around = cv::Rect(around.x - beyondTheFill, around.y - beyondTheFill, around.width + 2 * beyondTheFill,
                    around.height + 2 * beyondTheFill) &
           cv::Rect(0, 0, wholePage.cols, wholePage.rows);
  const cv::Mat page = wholePage(around), fill = wholeFill(around);
  // The fill's pixels away from its letters' and rulings' ink, with the pixel round it
  // that the ink darkens; farther off, a ruling between two fills would leave windows
  // as wide as it none of either.
  cv::Mat clear;
  cv::dilate(wholeInk(around), clear, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  clear = fill & ~clear;
  // In bytes, as the page's own: a page's colour in floats, or its channels and their
  // sum apart, took far more memory than the rest of the reading.
  cv::Mat masked = cv::Mat::zeros(page.size(), page.type());
  page.copyTo(masked, clear);
  cv::Mat edges = cv::Mat::zeros(page.size(), CV_8U);
  for (cv::Point step : {cv::Point(apart, 0), cv::Point(0, apart)}) {
    cv::Rect inner(step, cv::Size(page.cols - 2 * step.x, page.rows - 2 * step.y));
    if (inner.width <= 0 || inner.height <= 0) continue;
    // A change across runs down the page, and one down runs across it. The windows are
    // long along it, so that a letter or a speck beside it weighs little against the
    // fill's colour there.
    bool down = step.x > 0;
    cv::Size windowSize = down ? cv::Size(window, along) : cv::Size(along, window);
    cv::Mat sums, share;
    cv::blur(masked, sums, windowSize);
    cv::blur(clear, share, windowSize);
    // A window a third clear of letters and paper tells its colour.
    cv::Mat usable = (share >= 255 / 3) & fill;
    // A class's fill is light, a pastel or a strong colour printed thin; a dark band,
    // a header's, holds rulings and light names the ink leaves in, and only its own
    // edge against a light fill parts blocks.
    constexpr int lightest = 450;  // of the channels' sum
    cv::Mat mean(page.size(), CV_8UC3), tint(page.size(), CV_8UC3), light(page.size(), CV_8U);
    cv::parallel_for_(cv::Range(0, page.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const cv::Vec3b* sum = sums.ptr<cv::Vec3b>(y);
        const unsigned char* clearShare = share.ptr<unsigned char>(y);
        cv::Vec3b* colour = mean.ptr<cv::Vec3b>(y);
        cv::Vec3b* part = tint.ptr<cv::Vec3b>(y);
        unsigned char* isLight = light.ptr<unsigned char>(y);
        for (int x = 0; x < page.cols; ++x) {
          float scale = 255.0f / float(std::max<unsigned char>(1, clearShare[x]));
          for (int c = 0; c < 3; ++c) colour[x][c] = cv::saturate_cast<uchar>(sum[x][c] * scale);
          int brightness = colour[x][0] + colour[x][1] + colour[x][2];
          isLight[x] = brightness > lightest ? 255 : 0;
          for (int c = 0; c < 3; ++c)
            part[x][c] = cv::saturate_cast<uchar>(colour[x][c] * 255.0f / float(std::max(1, brightness)));
        }
      }
    });
    // Summed over the channels, where a byte's 255 is far above either change.
    auto difference = [&](const cv::Mat& image) {
      cv::Mat apartBy, summed;
      cv::absdiff(image(inner + step), image(inner - step), apartBy);
      cv::transform(apartBy, summed, cv::Matx13f(1, 1, 1));
      return summed;
    };
    cv::Mat change = cv::Mat::zeros(page.size(), CV_8U), edge = cv::Mat::zeros(page.size(), CV_8U);
    difference(mean).copyTo(change(inner));
    edge(inner).setTo(255, (change(inner) > colourChange) & (difference(tint) > tintChange) & usable(inner + step) &
                               usable(inner - step) & (light(inner + step) | light(inner - step)));
    // The windows see a change from several pixels off: the edge is where it is largest
    // along the axis, as thin as a ruling, and blocks keep their size.
    cv::Point unit = down ? cv::Point(1, 0) : cv::Point(0, 1);
    cv::Rect core(unit, cv::Size(page.cols - 2 * unit.x, page.rows - 2 * unit.y));
    cv::Mat largest = cv::Mat::zeros(page.size(), CV_8U);
    largest(core) = (change(core) >= change(core + unit)) & (change(core) >= change(core - unit));
    edge &= largest;
    cv::Mat leaning;
    cv::dilate(edge, leaning,
               cv::getStructuringElement(cv::MORPH_RECT, down ? cv::Size(2 * lean + 1, 1) : cv::Size(1, 2 * lean + 1)));
    cv::morphologyEx(leaning, leaning, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, down ? cv::Size(1, run) : cv::Size(run, 1)));
    edge &= leaning;
    // Closed where the noise moved its middle a pixel more, and on at its ends.
    cv::Size onward = down ? cv::Size(3, 2 * reach + 1) : cv::Size(2 * reach + 1, 3);
    cv::dilate(edge, edge, cv::getStructuringElement(cv::MORPH_RECT, onward));
    // On to the fill's outline, through the pixels with fill on both sides: by a block's
    // corner the ink the reading shades draw round a fill against the paper leaves the
    // windows there too little of the fill, and the edge stopped as far short of the
    // corner as the ink and a window reach.
    cv::Mat between = cv::Mat::zeros(page.size(), CV_8U);
    between(inner) = fill(inner + step) & fill(inner - step);
    cv::Mat onwards = cv::getStructuringElement(cv::MORPH_RECT, down ? cv::Size(1, 3) : cv::Size(3, 1));
    for (int pixel = 0; pixel < 2 * along; ++pixel) {
      cv::Mat grown;
      cv::dilate(edge, grown, onwards);
      edge |= grown & between;
    }
    edges |= edge;
  }
  // An edge stops short of the fill's outline, where a ruling or the blur leaves its
  // windows too little of the fill: the fill left between its end and the outline, too
  // thin for any fill, would join the blocks on its two sides, and goes with the edge.
  constexpr int thinnest = 9;  // the narrowest fill, as colourFill leaves it
  cv::Mat parted = fill & ~edges;
  cv::morphologyEx(parted, parted, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {thinnest, thinnest}));
  edges |= fill & ~parted;
  edges.copyTo(wholeEdges(around));
  return wholeEdges;
}

// Walls between the blocks of `fill` where their colour changes, across and down.
void wallColourSteps(const cv::Mat& page, const cv::Mat& ink, const cv::Mat& fill, cv::Mat& walls) {
  cv::Mat letters;
  cv::dilate(ink, letters, cv::getStructuringElement(cv::MORPH_RECT, {7, 7}));
  cv::Mat clear = fill & ~letters;
  cv::Mat edges = colourEdges(page, fill, ink);
  walls |= edges;
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(fill & ~edges, labels, stats, centroids, 4, CV_32S);
  cv::Mat block = cv::Mat::zeros(fill.size(), CV_8U), usable = cv::Mat::zeros(fill.size(), CV_8U);
  // Cuts within cuts, as deep as a row of a week's classes side by side needs.
  constexpr int deepestCut = 6;
  for (int label = 1; label < count; ++label) {
    cv::Rect rect = componentBox(stats, label);
    // Only a block as nearly rectangular as a cell: classes touching across rows and
    // days make shapes whose cuts leave no cells, and are read by their words alone.
    double area = stats.at<int>(label, cv::CC_STAT_AREA);
    if ((rect.width < 48 && rect.height < 48) || area < 0.7 * rect.area()) continue;
    // The block's own pixels, and those clear of its letters, within its bounds.
    block(rect).setTo(255, labels(rect) == label);
    clear(rect).copyTo(usable(rect), block(rect));
    wallColourSteps(page, block, usable, rect, walls, deepestCut);
    block(rect).setTo(0);
    usable(rect).setTo(0);
  }
}

// The rulings as walls between cells. A photo's blur or a dark band beside a ruling
// fades the ends of the lines that meet it, and the gap left would join every cell
// along it into one odd shape: each line reaches on along its length by a hundredth
// of the page, far less than a cell, so the lines meet again.
cv::Mat joinedRulings(const cv::Mat& horizontal, const cv::Mat& vertical) {
  int reach = std::max(3, std::max(horizontal.cols, horizontal.rows) / 100);
  cv::Mat across, down;
  cv::dilate(horizontal, across, cv::getStructuringElement(cv::MORPH_RECT, {2 * reach + 1, 1}));
  cv::dilate(vertical, down, cv::getStructuringElement(cv::MORPH_RECT, {1, 2 * reach + 1}));
  cv::Mat walls = across | down;
  cv::dilate(walls, walls, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  return walls;
}

// The edges of the blocks of `fill`, wiped like lines before reading: the fill's
// outline, but within a block only along its box. A photo's blur and uneven light
// leave a pale fill's outline ragged, biting into the block round the letters written
// close to its edge, and the wipe would cut them ("listoire" for "Histoire"). A fill
// no block was found in keeps its whole outline.
cv::Mat blockEdges(const cv::Mat& fill, const std::vector<TableCell>& blocks) {
  constexpr int width = 7;
  cv::Mat edges;
  cv::morphologyEx(fill, edges, cv::MORPH_GRADIENT, cv::getStructuringElement(cv::MORPH_RECT, {width, width}));
  for (const TableCell& block : blocks) {
    constexpr int band = width / 2 + 1;
    cv::Rect inside(block.box.x + band, block.box.y + band, block.box.width - 2 * band, block.box.height - 2 * band);
    if (inside.width > 0 && inside.height > 0) edges(inside & cv::Rect({}, fill.size())).setTo(0);
  }
  return edges;
}

// The strokes of `horizontal` that are rulings, not the middle of a word of bold print
// a photo's blur ran together, close enough to a cell's wall to pass for a ruling that
// meets it. Such a stroke is a band within a mark of ink about a letter high and no
// longer than itself, the letters rising and hanging past it; a ruling's own mark is
// the line itself, as thin as the stroke, or the grid it is part of. The rulings down
// the page are no part of a mark: a word close to its cell's wall would join them.
cv::Mat withoutBlurredWords(const cv::Mat& horizontal, const cv::Mat& vertical, const cv::Mat& ink) {
  // The page's letters and marks, found once a stroke short enough to be a word asks for them.
  int letters = 0;
  cv::Mat labels, stats;
  auto findMarks = [&] {
    if (!labels.empty()) return;
    letters = letterHeight(255 - ink);
    cv::Mat down, centroids;
    cv::dilate(vertical, down, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    cv::connectedComponentsWithStats(ink & ~down, labels, stats, centroids, 8, CV_32S);
  };
  return withoutStrokes(horizontal, [&](const cv::Rect& box) {
    if (box.width * 4 >= horizontal.cols) return false;
    findMarks();
    if (letters <= 0) return false;
    // The mark most of the stroke's middle row belongs to.
    int middle = box.y + box.height / 2;
    std::map<int, int> marks;
    for (int x = box.x; x < box.br().x; ++x) {
      if (int label = labels.at<int>(middle, x)) ++marks[label];
    }
    if (marks.empty()) return false;
    auto most =
        std::max_element(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    cv::Rect mark = componentBox(stats, most->first);
    return mark.height >= 2 * box.height && mark.height * 2 >= letters && mark.height <= 3 * letters &&
           mark.width <= box.width + letters;
  });
}

}  // namespace

TableGrid findTableGrid(const cv::Mat& page, const cv::Mat& ink) {
  // Longer than the strokes of the letters of a table, shorter than the line pieces
  // left between merged cells.
  int horizontalLength = std::max(30, page.cols / 25);
  int verticalLength = std::max(30, page.rows / 25);
  // The straight runs of ink, found from each run's ends: opening by a line of the page's
  // length passed over every pixel once per pixel of the line.
  cv::Mat horizontal = withoutLetterRuns(runsAlongRows(ink, horizontalLength), ink);
  cv::Mat vertical = withoutStems(runsDownColumns(ink, verticalLength), horizontal, ink);
  if (cv::countNonZero(vertical) > page.rows / 2) horizontal = meetingRulings(horizontal, vertical);
  horizontal = withoutBlurredWords(horizontal, vertical, ink);
  cv::Mat lines = horizontal | vertical;
  cv::dilate(lines, lines, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));

  TableGrid grid;
  grid.lines = lines;
  bool ruled = cv::countNonZero(horizontal) > page.cols && cv::countNonZero(vertical) > page.rows / 2;
  if (ruled) grid.cells = cellsOf(page, ink, joinedRulings(horizontal, vertical));
  // Blocks of colour count as cells too, unless ruled lines already enclose them:
  // the edges of a light fill on white pass for lines, but seldom enclose it.
  cv::Mat fill = colourFill(page);
  // The rulings part blocks too: the reading shades draw a line of ink where a fill
  // meets a darker one or a dark band, too wide for the colours either side to be
  // compared across it.
  cv::Mat parted = fill & ~lines;
  cv::Mat walls;
  cv::bitwise_not(parted, walls);
  wallColourSteps(page, ink, parted, walls);
  // A block inside a ruled cell read without colour stays: the cell is two merged by a
  // ruling a photo lost, or holds the block within a white margin. A coloured ruled cell
  // holding two blocks or more is as many classes of their own colours, touching with no
  // ruling between: the blocks stand for it.
  std::vector<TableCell> blocks = cellsOf(page, ink, walls);
  grid.lines |= blockEdges(fill, blocks);
  auto holds = [](const TableCell& cell, const TableCell& block) {
    int overlapWidth = std::min(cell.box.right(), block.box.right()) - std::max(cell.box.x, block.box.x);
    int overlapHeight = std::min(cell.box.bottom(), block.box.bottom()) - std::max(cell.box.y, block.box.y);
    return overlapWidth > 0 && overlapHeight > 0 &&
           double(overlapWidth) * overlapHeight > 0.6 * double(block.box.width) * block.box.height;
  };
  std::erase_if(grid.cells, [&](const TableCell& cell) {
    return cell.colorHex &&
           std::count_if(blocks.begin(), blocks.end(), [&](const TableCell& block) { return holds(cell, block); }) >= 2;
  });
  for (const TableCell& block : blocks) {
    bool known = std::any_of(grid.cells.begin(), grid.cells.end(),
                             [&](const TableCell& cell) { return cell.colorHex && holds(cell, block); });
    if (!known) grid.cells.push_back(block);
  }
  return grid;
}

}  // namespace quorvel::server::reader
