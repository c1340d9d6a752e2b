#include "server/reader/picture.h"

#include "server/reader/scan_reader.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace quorvel::server::reader {
namespace {

// Smaller than this, a picture holds no readable line of text.
constexpr int minimumSide = 48;
// The most pixels ever decoded at once; JPEGs beyond it are decoded at a reduced scale.
constexpr double maximumDecodedPixels = 32e6;
// The most pixels a JPEG may declare: even decoded at an eighth of its size, the
// decoder works through every one of them.
constexpr double maximumDeclaredPixels = 64e6;
// A progressive or multi-scan JPEG is decoded through buffers of all its
// coefficients at full size, whatever the scale it is decoded at: two bytes
// per pixel and component.
constexpr double maximumCoefficientBytes = 96e6;

struct PictureSize {
  int width = 0;
  int height = 0;
  // What the decoder holds besides its output.
  double coefficientBytes = 0;
};

int byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

// The decoder's own reading of the header, up to the first scan: no hand-made
// parse that a crafted file could tell one size while the decoder sees another.
std::optional<PictureSize> jpegSize(std::string_view bytes) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = [](j_common_ptr failed) {
    std::longjmp(reinterpret_cast<JpegErrors*>(failed->err)->escape, 1);
  };
  errors.manager.output_message = [](j_common_ptr) {};
  PictureSize size;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  size.width = int(std::min<JDIMENSION>(info.image_width, 1u << 30));
  size.height = int(std::min<JDIMENSION>(info.image_height, 1u << 30));
  if (jpeg_has_multiple_scans(&info)) {
    for (int index = 0; index < info.num_components; ++index) {
      const jpeg_component_info& component = info.comp_info[index];
      auto roundedUp = [](double blocks, int factor) { return std::ceil(blocks / factor) * factor; };
      size.coefficientBytes += roundedUp(component.width_in_blocks, component.h_samp_factor) *
                               roundedUp(component.height_in_blocks, component.v_samp_factor) * double(sizeof(JBLOCK));
    }
  }
  jpeg_destroy_decompress(&info);
  return size;
}

std::optional<PictureSize> pngSize(std::string_view bytes) {
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  auto big32 = [&](std::size_t at) {
    return std::uint32_t(byteAt(bytes, at)) << 24 | std::uint32_t(byteAt(bytes, at + 1)) << 16 |
           std::uint32_t(byteAt(bytes, at + 2)) << 8 | std::uint32_t(byteAt(bytes, at + 3));
  };
  std::uint32_t width = big32(16), height = big32(20);
  if (width > 1u << 30 || height > 1u << 30) return std::nullopt;
  return PictureSize{int(width), int(height)};
}

bool isJpeg(std::string_view bytes) { return bytes.size() > 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF"; }
bool isPng(std::string_view bytes) { return bytes.size() > 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n"; }

[[noreturn]] void refuse(const char* why) { throw UnreadablePicture(why); }

// Row profile sharpness of the binary page turned by `degrees`: rows of text give tall
// narrow peaks when the page is straight.
double profileSharpness(const cv::Mat& ink, double degrees) {
  cv::Mat turned;
  cv::Point2f centre(ink.cols / 2.0f, ink.rows / 2.0f);
  cv::warpAffine(ink, turned, cv::getRotationMatrix2D(centre, degrees, 1.0), ink.size(), cv::INTER_NEAREST);
  cv::Mat rows;
  cv::reduce(turned, rows, 1, cv::REDUCE_SUM, CV_64F);
  double sharpness = 0;
  for (int row = 1; row < rows.rows; ++row) {
    double step = rows.at<double>(row) - rows.at<double>(row - 1);
    sharpness += step * step;
  }
  return sharpness;
}

// The pixel size a JPEG or PNG file declares in its header, read without decoding;
// none for any other bytes.
std::optional<PictureSize> declaredSize(std::string_view bytes) {
  if (isJpeg(bytes)) return jpegSize(bytes);
  if (isPng(bytes)) return pngSize(bytes);
  return std::nullopt;
}

// Whether the paper's light reaches `reach` into a dark area wider than `reach`, or stops
// at its edge, so that a shadow keeps its own shade right up to where it ends. Areas
// narrower than `reach` take the paper's light either way.
enum class BandEdges { Crossed, Kept };

// The brightness of the paper around each pixel of a dark-on-light page: the brightest
// shade within `reach`, smoothed, so that a letter never counts as paper.
cv::Mat paperBrightness(const cv::Mat& small, int reach, BandEdges bandEdges = BandEdges::Crossed) {
  const cv::Mat window = cv::getStructuringElement(cv::MORPH_RECT, {reach, reach});
  cv::Mat paper;
  cv::dilate(small, paper, window);
  if (bandEdges == BandEdges::Kept) cv::erode(paper, paper, window);
  cv::blur(paper, paper, {reach, reach});
  cv::max(paper, 1, paper);
  return paper;
}

// The brightness of the turned-over grounds around each of their pixels, as
// `paperBrightness` in a window just wider than their letters, from the grounds
// alone: the paper beside a ground would make its edge look dark.
cv::Mat groundBrightness(const cv::Mat& small, const cv::Mat& grounds) {
  constexpr int reach = 7;
  cv::Mat alone = cv::Mat::zeros(small.size(), small.type());
  small.copyTo(alone, grounds);
  cv::dilate(alone, alone, cv::getStructuringElement(cv::MORPH_RECT, {reach, reach}));
  cv::Mat shades, share;
  alone.convertTo(shades, CV_32F);
  shades.setTo(0, grounds == 0);
  grounds.convertTo(share, CV_32F, 1.0 / 255);
  cv::blur(shades, shades, {reach, reach});
  cv::blur(share, share, {reach, reach});
  cv::Mat brightness;
  cv::divide(shades, cv::max(share, 1e-3), brightness);
  brightness.convertTo(brightness, CV_8U);
  cv::max(brightness, 1, brightness);
  return brightness;
}

// A ground is darker than this share of the paper around it; ink on paper mostly is
// too, but only in strokes.
constexpr double groundShade = 0.55;

// The parts of the small page that are a dark ground rather than ink, with the light
// letters on them: wide, filled, and much darker than the paper around them. A dark
// header row and a dark first column meet in one ground; strokes of letters, even
// bold ones, are too narrow or too sparse to count.
cv::Mat darkGrounds(const cv::Mat& small, const cv::Mat& paper) {
  cv::Mat scaled;
  small.convertTo(scaled, CV_32F);
  cv::Mat paperShades;
  paper.convertTo(paperShades, CV_32F);
  cv::Mat dark = scaled < paperShades * groundShade;
  cv::morphologyEx(dark, dark, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  int longest = std::max(small.cols, small.rows);
  // Runs of dark longer than any word: the margins of a ground around its letters.
  cv::Mat runs, across, down;
  cv::morphologyEx(dark, across, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {longest / 12, 1}));
  cv::morphologyEx(dark, down, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {1, longest / 12}));
  cv::bitwise_or(across, down, runs);
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
  cv::Mat grounds = cv::Mat::zeros(small.size(), CV_8U);
  cv::Mat letters = cv::getStructuringElement(cv::MORPH_RECT, {9, 9});
  for (int label = 1; label < count; ++label) {
    cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                 stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    double area = stats.at<int>(label, cv::CC_STAT_AREA);
    if (std::max(box.width, box.height) < longest / 12 || std::min(box.width, box.height) < 6) continue;
    // Inside a ground wider than the paper's reach the paper itself looks dark: the
    // holes it leaves in the ground are filled. A hole larger than the ground around
    // it is paper, as the page lying on a dark desk.
    // A ground that is not one filled block lies inside the page: dark reaching the
    // picture's edge is the desk the page was photographed on.
    bool onEdge = box.x == 0 || box.y == 0 || box.br().x == small.cols || box.br().y == small.rows;
    if (onEdge && area < 0.6 * box.area()) continue;
    cv::Mat mask = labels(box) == label;
    cv::Mat holeLabels, holeStats, holeCentroids;
    int holes = cv::connectedComponentsWithStats(mask == 0, holeLabels, holeStats, holeCentroids, 4, CV_32S);
    for (int hole = 1; hole < holes; ++hole) {
      int left = holeStats.at<int>(hole, cv::CC_STAT_LEFT), top = holeStats.at<int>(hole, cv::CC_STAT_TOP);
      bool enclosed = left > 0 && top > 0 && left + holeStats.at<int>(hole, cv::CC_STAT_WIDTH) < box.width &&
                      top + holeStats.at<int>(hole, cv::CC_STAT_HEIGHT) < box.height;
      if (enclosed && holeStats.at<int>(hole, cv::CC_STAT_AREA) < area) mask.setTo(255, holeLabels == hole);
    }
    area = cv::countNonZero(mask);
    bool filled = area >= 0.6 * box.area();
    if (!filled && cv::countNonZero(runs(box) & mask) < 0.5 * area) continue;
    if (filled) {
      grounds(box).setTo(255);
      continue;
    }
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, letters);
    cv::Mat target = grounds(box);
    cv::bitwise_or(target, mask, target);
  }
  return grounds;
}

// Marks `faint` holds that are dashes between the letters of a line: solid, wider than
// tall and than a third of `reach`, with letters of `letters` (ink 0) within `reach` on
// both sides. The specks of a photo's grain in the gap between two words, scattered or
// run together, are no dash, and would join the words into one phrase.
void keepDashesBetweenLetters(cv::Mat& letters, const cv::Mat& faint, int reach) {
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(faint, labels, stats, centroids, 8, CV_32S);
  // Whether the row holds a letter's ink from `from` for `length` pixels.
  auto inked = [&](int row, int from, int length) {
    const unsigned char* pixels = letters.ptr(row);
    int start = std::max(0, from), end = std::min(letters.cols, from + length);
    return std::any_of(pixels + start, pixels + std::max(start, end), [](unsigned char shade) { return shade == 0; });
  };
  for (int label = 1; label < count; ++label) {
    cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                 stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    int area = stats.at<int>(label, cv::CC_STAT_AREA);
    if (box.width * 3 < reach || box.width <= box.height || area * 5 < box.area() * 3) continue;
    int middle = box.y + box.height / 2;
    if (!inked(middle, box.x - reach, reach) || !inked(middle, box.br().x, reach)) continue;
    letters(box).setTo(0, labels(box) == label);
  }
}

}  // namespace

cv::Mat decodePicture(std::string_view bytes, int maxSide) {
  std::optional<PictureSize> size = declaredSize(bytes);
  if (!size) refuse("not a JPEG or PNG picture");
  if (size->width < minimumSide || size->height < minimumSide) refuse("picture too small");
  double pixels = double(size->width) * size->height;
  // Checked before a byte is decoded: the decoder takes this memory at its start.
  if (pixels > maximumDeclaredPixels || size->coefficientBytes > maximumCoefficientBytes)
    refuse("picture too large to decode");
  int flags = cv::IMREAD_COLOR;
  if (isJpeg(bytes)) {
    // The JPEG decoder scales by 1/2, 1/4 or 1/8 while decoding, at a fraction of the memory.
    int longest = std::max(size->width, size->height);
    if (longest >= 8 * maxSide || pixels > 16 * maximumDecodedPixels) flags = cv::IMREAD_REDUCED_COLOR_8, pixels /= 64;
    else if (longest >= 4 * maxSide || pixels > 4 * maximumDecodedPixels)
      flags = cv::IMREAD_REDUCED_COLOR_4, pixels /= 16;
    else if (longest >= 2 * maxSide || pixels > maximumDecodedPixels) flags = cv::IMREAD_REDUCED_COLOR_2, pixels /= 4;
  }
  if (pixels > maximumDecodedPixels) refuse("picture too large to decode");
  cv::Mat encoded(1, int(bytes.size()), CV_8U, const_cast<char*>(bytes.data()));
  cv::Mat picture;
  try {
    picture = cv::imdecode(encoded, flags);
  } catch (const cv::Exception&) {
    refuse("picture does not decode");
  }
  if (picture.empty()) refuse("picture does not decode");
  if (picture.cols < minimumSide || picture.rows < minimumSide) refuse("picture too small");
  int longest = std::max(picture.cols, picture.rows);
  if (longest > maxSide) {
    double scale = double(maxSide) / longest;
    cv::resize(picture, picture, cv::Size(), scale, scale, cv::INTER_AREA);
  }
  return picture;
}

double straighteningAngle(const cv::Mat& gray) {
  // Measured on a small copy: the angle needs no fine detail.
  cv::Mat small;
  double scale = std::min(1.0, 800.0 / std::max(gray.cols, gray.rows));
  cv::resize(gray, small, cv::Size(), scale, scale, cv::INTER_AREA);
  cv::Mat ink;
  cv::adaptiveThreshold(small, ink, 1, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 15, 10);
  double best = 0;
  double bestSharpness = profileSharpness(ink, 0);
  auto search = [&](double from, double to, double step) {
    double centre = best;
    for (double degrees = centre + from; degrees <= centre + to + 1e-9; degrees += step) {
      double sharpness = profileSharpness(ink, degrees);
      if (sharpness > bestSharpness) {
        bestSharpness = sharpness;
        best = degrees;
      }
    }
  };
  search(-10, 10, 1);
  search(-1, 1, 0.2);
  return best;
}

cv::Mat readingShades(const cv::Mat& gray, PaperBeside paperBeside) {
  // Light and grounds change slowly: both are measured on a quarter-size copy.
  constexpr int shrink = 4;
  cv::Mat small;
  cv::resize(gray, small, cv::Size(), 1.0 / shrink, 1.0 / shrink, cv::INTER_AREA);
  // Wider than the thickest strokes of a title, narrower than a header row is long.
  int reach = std::max(5, std::max(small.cols, small.rows) / 24) | 1;
  cv::Mat turned = gray.clone();
  cv::Mat smallGrounds = darkGrounds(small, paperBrightness(small, reach));
  cv::Mat grounds;
  cv::resize(smallGrounds, grounds, gray.size(), 0, 0, cv::INTER_NEAREST);
  // The blurred edge of a ground, half dark, would pass for ink on either side of it,
  // joined to its letters: it is drawn as a ruling, which parts the cells around the
  // ground and is wiped before reading. Only its outer edge: what it leaves open inside
  // is no cell padding.
  cv::Mat outline;
  cv::copyMakeBorder(grounds, outline, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
  cv::floodFill(outline, cv::Point(0, 0), 128);
  outline = outline(cv::Rect(1, 1, grounds.cols, grounds.rows)) != 128;
  cv::Mat edges;
  cv::morphologyEx(outline, edges, cv::MORPH_GRADIENT,
                   cv::getStructuringElement(cv::MORPH_RECT, {2 * shrink + 1, 2 * shrink + 1}));
  cv::Mat inverted = 255 - gray;
  inverted.copyTo(turned, grounds);
  cv::Mat smallTurned;
  cv::resize(turned, smallTurned, small.size(), 0, 0, cv::INTER_AREA);
  // A ground turned over is rarely as light as the paper: it is measured on its own,
  // in a window just wider than its letters, or its letters would sit on gray.
  cv::Mat smallPaper = paperBrightness(paperBeside == PaperBeside::AsPhotographed ? small : smallTurned, reach);
  groundBrightness(smallTurned, smallGrounds).copyTo(smallPaper, smallGrounds);
  cv::Mat paper;
  cv::resize(smallPaper, paper, gray.size(), 0, 0, cv::INTER_LINEAR);
  cv::Mat shades;
  cv::divide(turned, paper, shades, 255.0);
  shades.setTo(0, edges);
  return shades;
}

// Paper this share as bright as the brightest paper of the page or brighter is as
// evenly lit as a scan: photos of the generator's pages went to 0.7 at most, clean
// pages with wide fills to 0.86 at least.
constexpr double evenLight = 0.8;

cv::Mat evenlyLit(const cv::Mat& gray) {
  // Light changes slowly: it is measured on an eighth-size copy.
  constexpr int shrink = 8;
  cv::Mat small;
  cv::resize(gray, small, cv::Size(), 1.0 / shrink, 1.0 / shrink, cv::INTER_AREA);
  // Wider than a timetable's header row or first column, narrower than a shadow.
  int reach = std::max(5, std::max(small.cols, small.rows) / 8) | 1;
  const cv::Mat smallPaper = paperBrightness(small, reach, BandEdges::Kept);
  // Paper a fifth darker in one place than in another is in a photo's light: a scan
  // or a screenshot varies less, but for its widest fills, which would fade.
  double darkest = 0, lightest = 0;
  cv::minMaxLoc(smallPaper, &darkest, &lightest);
  if (darkest > evenLight * lightest) return gray.clone();
  cv::Mat paper, lit;
  cv::resize(smallPaper, paper, gray.size(), 0, 0, cv::INTER_LINEAR);
  cv::divide(gray, paper, lit, 255.0);
  return lit;
}

void levelGrounds(cv::Mat& shades, const std::vector<cv::Rect>& regions) {
  // Wider than the strokes of bold print, so that it always holds some of the ground.
  int reach = std::max(15, std::max(shades.cols, shades.rows) / 100) | 1;
  cv::Mat window = cv::getStructuringElement(cv::MORPH_RECT, {reach, reach});
  std::vector<unsigned char> cellShades;
  for (const cv::Rect& region : regions) {
    cv::Rect inside = region & cv::Rect(0, 0, shades.cols, shades.rows);
    if (inside.width <= reach || inside.height <= reach) continue;
    cv::Mat cell = shades(inside);
    // The ground alone: the paper and wiped lines round the cell are no part of it.
    constexpr int withinCell = cv::BORDER_REPLICATE | cv::BORDER_ISOLATED;
    cv::Mat ground;
    cv::dilate(cell, ground, window, {-1, -1}, 1, withinCell);
    cv::blur(ground, ground, {reach, reach}, {-1, -1}, withinCell);
    // A photo's blur spreads a fill's edge into a band between the fill's shade and the
    // paper's, and the cell found round the fill holds some of that paper: the ground
    // beside it, as bright as the paper, would leave the fill there gray, an outline of
    // ink round every fill. No ground is brighter than the cell's median shade, its fill's.
    cellShades.clear();
    for (int y = 0; y < cell.rows; ++y) cellShades.insert(cellShades.end(), cell.ptr(y), cell.ptr(y) + cell.cols);
    auto middle = cellShades.begin() + std::ptrdiff_t(cellShades.size() / 2);
    std::nth_element(cellShades.begin(), middle, cellShades.end());
    cv::min(ground, double(*middle), ground);
    cv::max(ground, 1, ground);
    cv::divide(cell, ground, cell, 255.0);
  }
}

cv::Mat inkOf(const cv::Mat& shades) {
  int block = std::max(15, std::max(shades.cols, shades.rows) / 80) | 1;
  cv::Mat ink;
  cv::adaptiveThreshold(shades, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, block, 12);
  return ink;
}

cv::Mat letterShapes(const cv::Mat& shades, Grounds grounds) {
  // A window a little wider than the strokes of bold print, so that it always holds
  // some paper.
  int reach = std::max(15, std::max(shades.cols, shades.rows) / 140) | 1;
  cv::Mat window = cv::getStructuringElement(cv::MORPH_RECT, {reach, reach});
  cv::Mat paper, darkest;
  cv::dilate(shades, paper, window);
  cv::erode(shades, darkest, window);
  cv::blur(paper, paper, {reach, reach});
  cv::blur(darkest, darkest, {reach, reach});
  // The ground under thin strokes, which follows a fill up to its edge: a closing.
  cv::Mat ground;
  if (grounds == Grounds::Filled) cv::morphologyEx(shades, ground, cv::MORPH_CLOSE, window);
  // Less contrast than this is paper grain, JPEG noise or the tint of a fill.
  constexpr int leastContrast = 50;
  // The thin dash of a small pale time range, blurred by a photo, keeps this much: dropped,
  // it parts the range into two phrases, each half read without the other.
  constexpr int faintContrast = 25;
  // In one pass over the rows: the page is read phrase by phrase from these, and a
  // pass of its own for each step took longer than the rest of the preparation.
  cv::Mat letters(shades.size(), CV_8U), faint(shades.size(), CV_8U);
  cv::parallel_for_(cv::Range(0, shades.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const unsigned char* pixel = shades.ptr(y);
      const unsigned char* paperRow = paper.ptr(y);
      const unsigned char* darkestRow = darkest.ptr(y);
      const unsigned char* groundRow = ground.empty() ? nullptr : ground.ptr(y);
      unsigned char* letter = letters.ptr(y);
      unsigned char* faintMark = faint.ptr(y);
      for (int x = 0; x < shades.cols; ++x) {
        // Nearer the paper than the ink: a thin dash, drawn gray by its smoothing, counts.
        bool ink = pixel[x] * 10 < paperRow[x] * 7 + darkestRow[x] * 3;
        // Inside a fill's edge the ground is the fill itself: only darker strokes on it count.
        if (ink && groundRow) ink = (groundRow[x] - pixel[x]) * 4 > paperRow[x] - darkestRow[x];
        int contrast = paperRow[x] - darkestRow[x];
        letter[x] = ink && contrast > leastContrast ? 0 : 255;
        faintMark[x] = ink && contrast > faintContrast && contrast <= leastContrast ? 255 : 0;
      }
    }
  });
  keepDashesBetweenLetters(letters, faint, reach);
  return letters;
}

RowsOfText rowsOfText(const cv::Mat& gray) {
  // Large enough for the small print of a table to keep its letters apart.
  cv::Mat small;
  double scale = std::min(1.0, 1400.0 / std::max(gray.cols, gray.rows));
  cv::resize(gray, small, cv::Size(), scale, scale, cv::INTER_AREA);
  cv::Mat ink;
  cv::adaptiveThreshold(small, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 25, 12);
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
  // The marks the size of letters or of words run together: no specks, no rulings.
  constexpr int largestMark = 60;
  std::vector<cv::Rect> marks;
  for (int label = 1; label < count; ++label) {
    cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                 stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    if (stats.at<int>(label, cv::CC_STAT_AREA) < 8 || std::max(box.width, box.height) > largestMark ||
        std::min(box.width, box.height) < 2)
      continue;
    marks.push_back(box);
  }
  std::sort(marks.begin(), marks.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
  // The letters of a word stand closer to each other than to the line under them,
  // however small the print or ruled the table: each mark votes for the side its
  // nearest neighbour lies on.
  int across = 0, down = 0;
  for (std::size_t index = 0; index < marks.size(); ++index) {
    const cv::Rect& mark = marks[index];
    int size = std::max(mark.width, mark.height);
    int right = std::numeric_limits<int>::max(), below = std::numeric_limits<int>::max();
    // A mark over or under this one starts less than a mark's width to its left.
    auto first = std::lower_bound(marks.begin(), marks.end(), mark.x - largestMark,
                                  [](const cv::Rect& box, int x) { return box.x < x; });
    for (std::size_t other = std::size_t(first - marks.begin()); other < marks.size(); ++other) {
      const cv::Rect& near = marks[other];
      if (near.x > mark.br().x + 2 * size) break;
      if (other == index) continue;
      int overlapDown = std::min(mark.br().y, near.br().y) - std::max(mark.y, near.y);
      int overlapAcross = std::min(mark.br().x, near.br().x) - std::max(mark.x, near.x);
      if (overlapDown * 2 > std::min(mark.height, near.height) && near.x >= mark.br().x)
        right = std::min(right, near.x - mark.br().x);
      if (overlapAcross * 2 > std::min(mark.width, near.width) && near.y >= mark.br().y)
        below = std::min(below, near.y - mark.br().y);
    }
    // A mark with no neighbour near is no letter of a line.
    if (std::min(right, below) > 2 * size) continue;
    across += right < below;
    down += below < right;
  }
  // The letters of a grid's photographed labels tell the way two or three to one;
  // the engine told a quarter turn on such a page wrongly.
  constexpr int sureMargin = 2;
  return {.sideways = down > across, .sure = std::max(across, down) >= sureMargin * std::min(across, down) + 1};
}

std::vector<cv::Rect> letterMarks(const cv::Mat& gray) {
  // A small copy holds letters of every size a page prints as a few pixels or more.
  double scale = std::min(1.0, 1000.0 / std::max(gray.cols, gray.rows));
  cv::Mat small;
  cv::resize(gray, small, cv::Size(), scale, scale, cv::INTER_AREA);
  constexpr int reach = 15;
  cv::Mat ground, contrast;
  cv::dilate(small, ground, cv::getStructuringElement(cv::MORPH_RECT, {reach, reach}));
  cv::subtract(ground, small, contrast);
  // Less contrast than this is the grain of paper or desk and a photo's noise.
  constexpr int leastContrast = 50;
  cv::Mat dark = contrast > leastContrast;
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
  std::vector<cv::Rect> marks;
  cv::Rect picture(0, 0, small.cols, small.rows);
  for (int label = 1; label < count; ++label) {
    cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                 stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    if (box.height < 3 || box.height > 60 || box.width > 120 || stats.at<int>(label, cv::CC_STAT_AREA) < 6) continue;
    // The ground round a letter is light nearly all round; beside the desk's edge,
    // one side of it is the desk.
    int grow = std::max(3, box.height / 2);
    cv::Rect around = cv::Rect(box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow);
    if ((around & picture) != around) continue;
    cv::Mat ring = small(around).clone();
    ring.setTo(0, labels(around) == label);
    std::vector<unsigned char> shades;
    cv::Mat(ring.reshape(1, 1)).copyTo(shades);
    std::erase(shades, 0);
    if (shades.empty()) continue;
    std::nth_element(shades.begin(), shades.begin() + shades.size() / 4, shades.end());
    double markShade = cv::mean(small(box), labels(box) == label)[0];
    if (shades[shades.size() / 4] < markShade + 0.8 * leastContrast) continue;
    marks.emplace_back(int(box.x / scale), int(box.y / scale), int(std::ceil(box.width / scale)),
                       int(std::ceil(box.height / scale)));
  }
  return marks;
}

std::vector<cv::Point2f> cornersOf(const std::vector<cv::Rect>& boxes) {
  std::vector<cv::Point2f> corners;
  for (cv::Rect box : boxes) {
    int margin = (box.height + 1) / 2;
    box = cv::Rect(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin);
    corners.insert(corners.end(), {cv::Point2f(box.tl()), cv::Point2f(float(box.br().x), float(box.y)),
                                   cv::Point2f(box.br()), cv::Point2f(float(box.x), float(box.br().y))});
  }
  return corners;
}

cv::Mat rotated(const cv::Mat& page, double degrees) {
  cv::Point2f centre(page.cols / 2.0f, page.rows / 2.0f);
  cv::Mat turn = cv::getRotationMatrix2D(centre, degrees, 1.0);
  // Turned within its own frame, the page would lose its corners, and the text there:
  // the frame grows as far as its letters need, and no further, as what it adds is no
  // paper.
  cv::Mat gray = page;
  if (page.channels() == 3) cv::cvtColor(page, gray, cv::COLOR_BGR2GRAY);
  std::vector<cv::Point2f> letters = cornersOf(letterMarks(gray)), turnedLetters;
  cv::Rect2f frame(0, 0, float(page.cols), float(page.rows));
  if (!letters.empty()) cv::transform(letters, turnedLetters, turn);
  for (cv::Point2f letter : turnedLetters) frame |= cv::Rect2f(letter, cv::Size2f(1, 1));
  turn.at<double>(0, 2) -= std::floor(frame.x);
  turn.at<double>(1, 2) -= std::floor(frame.y);
  cv::Size size(int(std::ceil(frame.br().x) - std::floor(frame.x)), int(std::ceil(frame.br().y) - std::floor(frame.y)));
  cv::Mat turned;
  cv::warpAffine(page, turned, turn, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(255));
  return turned;
}

}  // namespace quorvel::server::reader
