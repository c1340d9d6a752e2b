// The vision module itself: rectangles, outlines and faces on OpenCV, text on Tesseract.
// Built as a shared object of its own that vision.cpp loads on the first request.

#include "platform/vision/vision_module.h"

#include <omp.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace quorvel {

namespace {

// The inner Mat only wraps the picture's bytes, with rows packed at `width` bytes each. The clone
// gives the caller pixels it may change, as the face detector does, and the const_cast is there
// just for the constructor's signature.
cv::Mat greyOf(const VisionPicture& picture) {
  return cv::Mat(picture.height, picture.width, CV_8UC1, const_cast<char*>(picture.pixels.data())).clone();
}

// Corners in pixels from the top-left, in the order top left, top right, bottom right, bottom left.
using Corners = std::array<cv::Point2f, 4>;

// Sorts the points by angle around their centre, then rotates the list to begin at the smallest x
// + y. For a square from (0, 0) to (10, 10) the angles about (5, 5) are -135, -45, 45 and 135
// degrees, which gives top left, top right, bottom right, bottom left. Anything but four points
// gives none.
std::optional<Corners> orderedCorners(const std::vector<cv::Point2f>& points) {
  if (points.size() != 4) return std::nullopt;
  cv::Point2f centre{};
  for (const cv::Point2f& point : points) centre += point * 0.25f;
  std::vector<cv::Point2f> around = points;
  // Rows count downwards, so growing angles go clockwise on screen.
  std::sort(around.begin(), around.end(), [&](const cv::Point2f& a, const cv::Point2f& b) {
    return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
  });
  // A diamond can have two corners with equal sums; the one with the smaller angle then comes
  // first.
  const auto first = std::min_element(around.begin(), around.end(),
                                      [](const cv::Point2f& a, const cv::Point2f& b) { return a.x + a.y < b.x + b.y; });
  std::rotate(around.begin(), first, around.end());
  return Corners{around[0], around[1], around[2], around[3]};
}

double cornerAngleDegrees(const cv::Point2f& before, const cv::Point2f& corner, const cv::Point2f& after) {
  const cv::Point2f a = before - corner, b = after - corner;
  const double cosine = a.dot(b) / (cv::norm(a) * cv::norm(b));
  // Rounding can push the cosine slightly past 1 or -1, where acos gives no number; the clamp
  // prevents that. Neither side may have zero length.
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
}

// Turns pixel corners with y downwards into normalised points with y upwards: row 25 of 100
// becomes 0.75. Corners run clockwise, so index 2 is the bottom right and index 3 the bottom left.
RectangleObservation observationOf(const Corners& corners, double width, double height, double confidence) {
  const auto normalised = [&](const cv::Point2f& point) {
    return NormalizedPoint{point.x / width, 1 - point.y / height};
  };
  RectangleObservation observation{.topLeft = normalised(corners[0]),
                                   .topRight = normalised(corners[1]),
                                   .bottomLeft = normalised(corners[3]),
                                   .bottomRight = normalised(corners[2]),
                                   .boundingBox = {},
                                   .confidence = confidence};
  double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const cv::Point2f& corner : corners) {
    left = std::min<double>(left, corner.x);
    right = std::max<double>(right, corner.x);
    top = std::min<double>(top, corner.y);
    bottom = std::max<double>(bottom, corner.y);
  }
  // The box's origin is its lower edge: rows 20 to 60 of 100 give y 0.4 and height 0.4.
  observation.boundingBox = {left / width, 1 - bottom / height, (right - left) / width, (bottom - top) / height};
  return observation;
}

// The sides' means, short over long, and the short side.
struct Proportions {
  double aspect = 0;
  double shortSide = 0;
};

// Averaging opposite sides evens out perspective. A top of 80 and a bottom of 100 with sides of 50
// give width 90, height 50 and an aspect of about 0.56. The short side stays in pixels.
Proportions proportionsOf(const Corners& corners) {
  const double width = (cv::norm(corners[1] - corners[0]) + cv::norm(corners[2] - corners[3])) / 2;
  const double height = (cv::norm(corners[3] - corners[0]) + cv::norm(corners[2] - corners[1])) / 2;
  const double shortSide = std::min(width, height), longSide = std::max(width, height);
  return {longSide > 0 ? shortSide / longSide : 0, shortSide};
}

double fitOf(const std::vector<cv::Point>& contour, const Corners& corners) {
  const double quadArea = cv::contourArea(std::vector<cv::Point2f>(corners.begin(), corners.end()));
  if (quadArea <= 0) return 0;
  const double ratio = cv::contourArea(contour) / quadArea;
  // Folds the ratio so that too much and too little area both lower the score: a contour of 90 in
  // a quadrilateral of 100 gives 0.9, and one of 125 gives 0.8.
  return std::min(ratio, ratio > 0 ? 1 / ratio : 0.0);
}

// Compares corners index by index, which works because orderedCorners gives both outlines the same
// order.
bool sameOutline(const Corners& a, const Corners& b, double tolerance) {
  for (int index = 0; index < 4; ++index)
    if (cv::norm(a[index] - b[index]) > tolerance) return false;
  return true;
}

std::vector<cv::Point2f> asFloat(const std::vector<cv::Point>& points) { return {points.begin(), points.end()}; }

// Finds edges, traces them into contours and keeps those that simplify to a convex quadrilateral
// within the request's limits. Survivors are ranked by how well the contour fills its
// quadrilateral, then duplicates are dropped until the requested number is reached.
std::vector<RectangleObservation> detectRectangles(const VisionPicture& image, const RectangleRequest& request) {
  const cv::Mat grey = greyOf(image);
  cv::Mat smooth, edges;
  cv::GaussianBlur(grey, smooth, cv::Size(5, 5), 0);
  // Gradients above 120 count as edges, and those between 40 and 120 only when connected to one;
  // the blur before this keeps fine noise from passing.
  cv::Canny(smooth, edges, 40, 120);
  // Thickens the edges so that small breaks close and an outline can be traced as a whole.
  cv::dilate(edges, edges, cv::Mat());
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);

  const double smaller = std::min(grey.cols, grey.rows);
  struct Found {
    Corners corners;
    double confidence;
  };
  std::vector<Found> found;
  for (const std::vector<cv::Point>& contour : contours) {
    std::vector<cv::Point> polygon;
    // The tolerance grows with the outline: a perimeter of 1000 pixels allows a deviation of 20,
    // so slightly bent or rounded edges still reduce to four points.
    cv::approxPolyDP(contour, polygon, 0.02 * cv::arcLength(contour, true), true);
    if (polygon.size() != 4 || !cv::isContourConvex(polygon)) continue;
    const std::optional<Corners> corners = orderedCorners(asFloat(polygon));
    if (!corners) continue;
    const Proportions proportions = proportionsOf(*corners);
    // With a smaller image side of 1000 and a minimumSize of 0.2, the short side must reach 200
    // pixels.
    if (proportions.shortSide < request.minimumSize * smaller) continue;
    if (proportions.aspect < request.minimumAspectRatio || proportions.aspect > request.maximumAspectRatio) continue;
    bool square = true;
    for (int index = 0; index < 4; ++index) {
      // Adding 3 modulo 4 steps to the previous corner without a negative index.
      const double angle =
          cornerAngleDegrees((*corners)[(index + 3) % 4], (*corners)[index], (*corners)[(index + 1) % 4]);
      square = square && std::abs(angle - 90) <= request.quadratureTolerance;
    }
    if (!square) continue;
    const double confidence = fitOf(contour, *corners);
    if (confidence < request.minimumConfidence) continue;
    found.push_back({*corners, confidence});
  }
  // Sorting comes before the removal of duplicates, so the best-fitting copy of an outline is the
  // one kept and the limit cuts off the weakest. Equal scores keep their contour order.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.confidence > b.confidence; });

  // An edge gives a contour on each of its sides: one outline is reported once.
  std::vector<RectangleObservation> observations;
  std::vector<Corners> reported;
  for (const Found& candidate : found) {
    if (static_cast<int>(observations.size()) >= request.maximumObservations) break;
    const bool seen = std::any_of(reported.begin(), reported.end(), [&](const Corners& other) {
      // Outlines match when each pair of corners lies within 3% of the smaller side, or 30 pixels
      // for 1000.
      return sameOutline(other, candidate.corners, 0.03 * smaller);
    });
    if (seen) continue;
    reported.push_back(candidate.corners);
    observations.push_back(observationOf(candidate.corners, grey.cols, grey.rows, candidate.confidence));
  }
  return observations;
}

// Measures the background colour along the border, marks what differs from it and takes the
// largest suitable region as the document. Its hull is reduced to four corners, so the result is
// one observation or none.
std::vector<RectangleObservation> detectDocumentSegmentation(const VisionPicture& rgba) {
  cv::Mat colour;
  cv::cvtColor(cv::Mat(rgba.height, rgba.width, CV_8UC4, const_cast<char*>(rgba.pixels.data())), colour,
               cv::COLOR_RGBA2RGB);
  cv::GaussianBlur(colour, colour, cv::Size(7, 7), 0);

  // The background is what the picture's border shows; the document is what differs from it.
  const int frame = std::max(2, std::min(colour.cols, colour.rows) / 50);
  cv::Mat borderMask(colour.size(), CV_8UC1, cv::Scalar(255));
  // Clearing the inside leaves the mask set only on the strip, so the mean below ignores the
  // middle of the picture.
  borderMask(cv::Rect(frame, frame, colour.cols - 2 * frame, colour.rows - 2 * frame)).setTo(0);
  const cv::Scalar background = cv::mean(colour, borderMask);
  cv::Mat difference;
  cv::absdiff(colour, background, difference);
  cv::Mat distance(colour.size(), CV_8UC1);
  // Averages the three channel differences into one value: 60, 30 and 0 give 30, which the
  // threshold does not pass, as it keeps only values above 30.
  cv::transform(difference, distance, cv::Matx13f(1.0f / 3, 1.0f / 3, 1.0f / 3));
  // A fixed step rather than Otsu's: a card of a dark and a light part would otherwise
  // be split between its parts instead of from the table.
  constexpr double clearlyDifferent = 30;
  cv::Mat standsOut;
  cv::threshold(distance, standsOut, clearlyDifferent, 255, cv::THRESH_BINARY);
  // Closing fills narrow gaps in the region, such as print in the background's colour, that would
  // otherwise split it.
  cv::morphologyEx(standsOut, standsOut, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(9, 9)));
  const double imageArea = static_cast<double>(colour.cols) * colour.rows;

  // The largest region that leaves some background around it.
  std::vector<std::vector<cv::Point>> contours;
  // Only outer contours are taken, so shapes inside the document do not compete with it.
  cv::findContours(standsOut, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  std::vector<cv::Point> best;
  double bestArea = 0;
  for (const std::vector<cv::Point>& contour : contours) {
    const double area = cv::contourArea(contour);
    // In a picture of 1000 by 800, a region must cover 80,000 to 760,000 pixels; smaller ones are
    // passed over as details and larger ones as the whole view.
    if (area > bestArea && area >= 0.1 * imageArea && area <= 0.95 * imageArea) {
      best = contour;
      bestArea = area;
    }
  }
  if (best.empty()) return {};
  std::vector<cv::Point> hull;
  // The hull bridges dents in the region's edge, so that they do not add corners.
  cv::convexHull(best, hull);
  std::vector<cv::Point2f> outline;
  // Loosens the tolerance by 1% of the perimeter a step and stops at the first that leaves four
  // points, which keeps the corners as close to the hull as possible.
  for (double fraction = 0.01; fraction <= 0.1 && outline.size() != 4; fraction += 0.01) {
    std::vector<cv::Point> polygon;
    cv::approxPolyDP(hull, polygon, fraction * cv::arcLength(hull, true), true);
    outline = asFloat(polygon);
  }
  // No tolerance gave four points, so the smallest rotated rectangle around the hull stands in,
  // which has four by definition.
  if (outline.size() != 4) {
    cv::Point2f box[4];
    cv::minAreaRect(hull).points(box);
    outline.assign(box, box + 4);
  }
  const std::optional<Corners> corners = orderedCorners(outline);
  if (!corners) return {};
  // The fit is measured on the region itself and not on its hull, so dents lower the confidence.
  return {observationOf(*corners, colour.cols, colour.rows, fitOf(best, *corners))};
}

// Keeps the order of preference: {"es-ES", "en-US"} gives "spa+eng". Tags outside the table are
// skipped, and a list with none left gives "eng". The substring test finds repeats reliably
// because the names are three letters long and joined by "+".
std::string tesseractLanguages(const std::vector<std::string>& tags) {
  static const std::map<std::string, std::string> names = {
      {"en-US", "eng"}, {"es-ES", "spa"}, {"pt-PT", "por"}, {"ca-ES", "cat"}, {"fr-FR", "fra"}};
  std::string languages;
  for (const std::string& tag : tags) {
    const auto name = names.find(tag);
    if (name == names.end() || languages.find(name->second) != std::string::npos) continue;
    languages += (languages.empty() ? "" : "+") + name->second;
  }
  return languages.empty() ? "eng" : languages;
}

// Each thread keeps its own engines, as one engine cannot serve two readings at once, and reuses
// them because loading language data is slow. The key is the ordered text, so "spa+eng" and
// "eng+spa" are separate engines. The map owns the engine; callers must not delete the pointer.
tesseract::TessBaseAPI* engineFor(const std::string& languages) {
  thread_local std::map<std::string, std::unique_ptr<tesseract::TessBaseAPI>> engines;
  std::unique_ptr<tesseract::TessBaseAPI>& engine = engines[languages];
  if (!engine) {
    auto started = std::make_unique<tesseract::TessBaseAPI>();
    // A failed start leaves the map's entry null, so the next request on this thread tries again.
    if (started->Init(QUORVEL_TESSDATA_DIR, languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) return nullptr;
    started->SetVariable("debug_file", "/dev/null");
    // Raw pixels carry no resolution, so a fixed one is given instead of leaving the engine to
    // estimate it.
    started->SetVariable("user_defined_dpi", "300");
    engine = std::move(started);
  }
  return engine.get();
}

// The quarter turns tried, with the way back from the turned picture's pixels to the photo's.
enum class Turn { none, half, clockwise, counterClockwise };

cv::Mat turned(const cv::Mat& grey, Turn turn) {
  cv::Mat result;
  switch (turn) {
    // Returns a Mat that shares the photo's pixels, while the other cases fill a new one.
    case Turn::none: return grey;
    case Turn::half: cv::rotate(grey, result, cv::ROTATE_180); break;
    case Turn::clockwise: cv::rotate(grey, result, cv::ROTATE_90_CLOCKWISE); break;
    case Turn::counterClockwise: cv::rotate(grey, result, cv::ROTATE_90_COUNTERCLOCKWISE); break;
  }
  return result;
}

// `width` and `height` are the photo's, not the turned picture's. A 400 by 300 photo turned
// clockwise is 300 by 400, and its point (50, 120) goes back to (120, 250).
cv::Point2d backFrom(Turn turn, double x, double y, double width, double height) {
  switch (turn) {
    case Turn::none: return {x, y};
    case Turn::half: return {width - x, height - y};
    case Turn::clockwise: return {y, height - x};
    case Turn::counterClockwise: return {width - y, x};
  }
  return {x, y};
}

// Turning can swap which corner is left or top, hence the minima and maxima. In a 400 by 300 photo
// turned clockwise, the box from (50, 120) to (90, 200) maps to x 120 to 200 and rows 210 to 250,
// so x is 0.3 and width 0.2.
NormalizedRect photoBox(Turn turn, int left, int top, int right, int bottom, double width, double height) {
  const cv::Point2d a = backFrom(turn, left, top, width, height), b = backFrom(turn, right, bottom, width, height);
  const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0 / width, 1 - y1 / height, (x1 - x0) / width, (y1 - y0) / height};
}

// Reads the picture in one orientation and walks the result word by word, gathering words into
// lines. Boxes are mapped back to the unturned photo; a failed recognition gives no lines.
std::vector<RecognizedText> linesOf(tesseract::TessBaseAPI& engine, const cv::Mat& grey, Turn turn) {
  const cv::Mat page = turned(grey, turn).clone();
  engine.SetPageSegMode(tesseract::PSM_AUTO);
  engine.SetImage(page.data, page.cols, page.rows, 1, static_cast<int>(page.step));
  std::vector<RecognizedText> lines;
  if (engine.Recognize(nullptr) == 0) {
    std::unique_ptr<tesseract::ResultIterator> at(engine.GetIterator());
    if (at && !at->Empty(tesseract::RIL_TEXTLINE)) {
      RecognizedText line;
      // Stores the line if it has words, then resets it, because a moved-from line must not be
      // filled again.
      const auto finish = [&] {
        if (!line.words.empty()) lines.push_back(std::move(line));
        line = RecognizedText{};
      };
      do {
        // Tested before the word itself, so a line whose first word is unusable still begins a new
        // entry.
        if (at->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
          finish();
          line.confidence = at->Confidence(tesseract::RIL_TEXTLINE) / 100.0;
        }
        const std::unique_ptr<char[]> text(at->GetUTF8Text(tesseract::RIL_WORD));
        int left = 0, top = 0, right = 0, bottom = 0;
        // In a do-while loop, continue goes to the condition, so the iterator still advances past
        // a skipped word.
        if (!text || text[0] == '\0' || !at->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)) continue;
        if (!line.string.empty()) line.string += ' ';
        // Taken after the space is added, so ranges cover words only: "AB CD" gives [0, 2) and [3,
        // 5). Offsets count UTF-8 bytes, not characters.
        const std::size_t begin = line.string.size();
        line.string += text.get();
        line.words.push_back(
            {begin, line.string.size(), photoBox(turn, left, top, right, bottom, grey.cols, grey.rows)});
      } while (at->Next(tesseract::RIL_WORD));
      // No further line start follows the last line, so it is stored here.
      finish();
    }
  }
  // Drops the picture and its results but keeps the language data for the next reading. The
  // iterator has already gone out of scope, as it reads those results.
  engine.Clear();
  return lines;
}

// The weight of what a turn read well: characters of confident lines.
double weightOf(const std::vector<RecognizedText>& lines) {
  // Length is in bytes: 20 bytes at 0.9 weigh 18, while 40 bytes at 0.5 add nothing.
  double weight = 0;
  for (const RecognizedText& line : lines)
    if (line.confidence > 0.6) weight += line.confidence * static_cast<double>(line.string.size());
  return weight;
}

// Upright text reads this well; below it the other turns are tried.
constexpr double uprightConfidence = 0.8;

// Reads the photo upright first and returns at once if that goes well; otherwise it tries three
// more turns, so a hard photo costs four readings.
std::vector<RecognizedText> recognizeText(const VisionPicture& image, const TextRecognitionRequest& request) {
  // The engine's own threads only wait on each other; the callers run several readings at once instead.
  omp_set_max_active_levels(0);
  tesseract::TessBaseAPI* engine = engineFor(tesseractLanguages(request.recognitionLanguages));
  if (!engine) return {};
  const cv::Mat grey = greyOf(image);
  std::vector<RecognizedText> best = linesOf(*engine, grey, Turn::none);
  // One line must be both confident and at least two words long; a single confident word does not
  // stop the other turns from being tried.
  const bool readsUpright = std::any_of(best.begin(), best.end(), [](const RecognizedText& line) {
    return line.confidence >= uprightConfidence && line.words.size() >= 2;
  });
  if (readsUpright) return best;
  double bestWeight = weightOf(best);
  for (const Turn turn : {Turn::half, Turn::clockwise, Turn::counterClockwise}) {
    std::vector<RecognizedText> lines = linesOf(*engine, grey, turn);
    const double weight = weightOf(lines);
    // A turn must do strictly better, so a tie keeps the earlier reading, and upright wins when no
    // turn reads anything well.
    if (weight > bestWeight) {
      best = std::move(lines);
      bestWeight = weight;
    }
  }
  return best;
}

std::vector<NormalizedRect> detectTextRectangles(const VisionPicture& image) {
  omp_set_max_active_levels(0);
  // Layout analysis needs no language data, so this engine is one of its own.
  thread_local std::unique_ptr<tesseract::TessBaseAPI> layout;
  // Set up once per thread and then reused, page mode included.
  if (!layout) {
    auto started = std::make_unique<tesseract::TessBaseAPI>();
    started->InitForAnalysePage();
    started->SetVariable("debug_file", "/dev/null");
    started->SetPageSegMode(tesseract::PSM_AUTO);
    layout = std::move(started);
  }
  const cv::Mat grey = greyOf(image);
  layout->SetImage(grey.data, grey.cols, grey.rows, 1, static_cast<int>(grey.step));
  std::vector<NormalizedRect> boxes;
  // The analysis can return no iterator, hence the null test. Its scope ends before Clear() drops
  // the results it points into.
  if (const std::unique_ptr<tesseract::PageIterator> at(layout->AnalyseLayout());
      at && !at->Empty(tesseract::RIL_TEXTLINE)) {
    do {
      int left = 0, top = 0, right = 0, bottom = 0;
      if (at->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
        boxes.push_back(photoBox(Turn::none, left, top, right, bottom, grey.cols, grey.rows));
    } while (at->Next(tesseract::RIL_TEXTLINE));
  }
  layout->Clear();
  return boxes;
}

std::vector<FaceObservation> detectFaceRectangles(const VisionPicture& image) {
  thread_local std::unique_ptr<cv::CascadeClassifier> cascade;
  if (!cascade) {
    cascade = std::make_unique<cv::CascadeClassifier>();
    if (!cascade->load(QUORVEL_FACE_CASCADE)) return {};
  }
  cv::Mat grey = greyOf(image);
  cv::equalizeHist(grey, grey);
  // A face must span a tenth of the smaller side and at least 24 pixels: 100 for a side of 1000,
  // and 24 for 200.
  const int smallest = std::max(24, std::min(grey.cols, grey.rows) / 10);
  // The detector finds upright faces only; one found in the half-turned picture is upside down.
  for (const Turn turn : {Turn::none, Turn::half}) {
    std::vector<cv::Rect> faces;
    cascade->detectMultiScale(turned(grey, turn), faces, 1.1, 4, 0, cv::Size(smallest, smallest));
    // The half turn is tried only when no upright face was found, so one answer does not mix both
    // directions.
    if (faces.empty()) continue;
    std::vector<FaceObservation> observations;
    for (const cv::Rect& face : faces)
      observations.push_back(
          {photoBox(turn, face.x, face.y, face.x + face.width, face.y + face.height, grey.cols, grey.rows),
           turn == Turn::none ? 0.0 : std::numbers::pi});
    return observations;
  }
  return {};
}

// The functions of this file, found before the app's own of the same names (which take an `Image`).
const VisionModule moduleFunctions{
    .detectRectangles = detectRectangles,
    .detectDocumentSegmentation = detectDocumentSegmentation,
    .detectTextRectangles = detectTextRectangles,
    .recognizeText = recognizeText,
    .detectFaceRectangles = detectFaceRectangles,
};

}  // namespace

}  // namespace quorvel

// C linkage keeps the exported name plain, so vision.cpp can look it up by that text; a rename
// must change both. The table is static, so the pointer stays valid while the module is loaded.
extern "C" const quorvel::VisionModule* quorvelVisionModule() { return &quorvel::moduleFunctions; }
