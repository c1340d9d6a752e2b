#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "platform/runtime/worker_pool.h"
#include "platform/text/graphemes.h"
#include "services/card/card_scanner.h"

namespace quorvel::CardScanner {

namespace {

// The enhanced card, else the card; with no card, the enhanced photo, else the photo.
ImageRef finished(const ImageRef& corrected, const ImageRef& photo) {
  const ImageRef& base = corrected ? corrected : photo;
  ImageRef enhanced = enhance(*base);
  return enhanced ? enhanced : base;
}

double distance(const NormalizedPoint& a, const NormalizedPoint& b, int width, int height) {
  return std::hypot((a.x - b.x) * width, (a.y - b.y) * height);
}

PixelPoint inPixels(const NormalizedPoint& point, int width, int height) { return {point.x * width, point.y * height}; }

struct WordSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::vector<WordSpan> wordsAtSpaces(const std::string& text) {
  std::vector<WordSpan> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = text.find_first_not_of(' ', at);
    if (begin == std::string::npos) break;
    const std::size_t end = std::min(text.find(' ', begin), text.size());
    words.push_back({begin, end});
    at = end;
  }
  return words;
}

double centreX(const NormalizedRect& box) { return box.x + box.width / 2; }
double centreY(const NormalizedRect& box) { return box.y + box.height / 2; }

}  // namespace

Awaitable<ScanResult> scan(ImageRef photo) {
  if (!photo) co_return ScanResult{.image = photo, .quad = std::nullopt};
  std::function<ScanResult()> work = [photo] {
    const std::optional<CardQuad> quad = detectQuad(*photo);
    const ImageRef corrected = quad ? correctPerspective(*photo, *quad, CardEdges::trimmed) : nullptr;
    return ScanResult{.image = finished(corrected, photo), .quad = quad};
  };
  co_return co_await WorkerPool::shared().run(std::move(work));
}

Awaitable<ImageRef> straighten(ImageRef photo, CardQuad quad) {
  if (!photo) co_return photo;
  std::function<ImageRef()> work = [photo, quad] {
    return finished(correctPerspective(*photo, quad, CardEdges::kept), photo);
  };
  co_return co_await WorkerPool::shared().run(std::move(work));
}

std::optional<CardQuad> detectQuad(const Image& bitmap) {
  const int width = bitmap.width(), height = bitmap.height();
  const RectangleRequest request{.minimumAspectRatio = 0.3,
                                 .maximumAspectRatio = 1.0,
                                 .minimumSize = 0.2,
                                 .minimumConfidence = 0.5,
                                 .quadratureTolerance = 30,
                                 .maximumObservations = 8};
  std::vector<QuadCandidate> candidates = quadCandidates(detectRectangles(bitmap, request), width, height);
  if (candidates.empty()) candidates = quadCandidates(detectDocumentSegmentation(bitmap), width, height);
  if (candidates.empty()) return std::nullopt;
  const QuadCandidate* best = &candidates.front();
  for (const QuadCandidate& candidate : candidates)
    if (candidate.score > best->score) best = &candidate;
  return best->quad;
}

std::vector<QuadCandidate> quadCandidates(const std::vector<RectangleObservation>& observations, int width,
                                          int height) {
  std::vector<QuadCandidate> candidates;
  for (const RectangleObservation& observation : observations) {
    const CardQuad quad{.tl = observation.topLeft,
                        .tr = observation.topRight,
                        .bl = observation.bottomLeft,
                        .br = observation.bottomRight};
    const double top = distance(quad.tl, quad.tr, width, height), bottom = distance(quad.bl, quad.br, width, height);
    const double left = distance(quad.tl, quad.bl, width, height), right = distance(quad.tr, quad.br, width, height);
    const double across = (top + bottom) / 2, down = (left + right) / 2;
    const double shortSide = std::min(across, down), longSide = std::max(across, down);
    if (!(shortSide > 0)) continue;
    const double ratio = longSide / shortSide;
    if (ratio < 1.12 || ratio > 2.6) continue;
    candidates.push_back({quad, observation.boundingBox.width * observation.boundingBox.height});
  }
  return candidates;
}

ImageRef correctPerspective(const Image& bitmap, const CardQuad& quad, CardEdges edges) {
  const int width = bitmap.width(), height = bitmap.height();
  ImageRef corrected = bitmap.perspectiveCorrected(inPixels(quad.tl, width, height), inPixels(quad.tr, width, height),
                                                   inPixels(quad.bl, width, height), inPixels(quad.br, width, height));
  if (!corrected) return nullptr;
  if (edges == CardEdges::trimmed) {
    // Takes off the card's rounded corners and the background along its edges.
    const int inset = static_cast<int>(std::lround(0.026 * std::min(corrected->width(), corrected->height())));
    corrected = corrected->cropped(inset, inset, corrected->width() - 2 * inset, corrected->height() - 2 * inset);
    if (!corrected) return nullptr;
  }
  const std::optional<ImageOrientation> orientation = uprightOrientation(*corrected);
  if (!orientation || *orientation == ImageOrientation::up) return corrected;
  ImageRef upright = corrected->oriented(*orientation);
  return upright ? upright : corrected;
}

std::optional<ImageOrientation> uprightOrientation(const Image& bitmap) {
  const double width = bitmap.width(), height = bitmap.height();
  // Ordered by the orientation's value, so equal weights go to the first of up, down, right, left.
  std::map<ImageOrientation, double> votes;
  for (const RecognizedText& line : recognizeText(bitmap, {})) {
    if (!(line.confidence > 0.4)) continue;
    const std::vector<WordSpan> words = wordsAtSpaces(line.string);
    if (words.size() < 2) continue;
    const std::optional<NormalizedRect> first = line.boundingBox(words.front().begin, words.front().end);
    const std::optional<NormalizedRect> last = line.boundingBox(words.back().begin, words.back().end);
    if (!first || !last) continue;
    const double dx = (centreX(*last) - centreX(*first)) * width;
    const double dy = (centreY(*last) - centreY(*first)) * height;
    ImageOrientation vote = ImageOrientation::up;
    if (std::abs(dy) <= std::abs(dx)) {
      vote = dx > 0 ? ImageOrientation::up : ImageOrientation::down;
    } else {
      vote = dy < 0 ? ImageOrientation::left : ImageOrientation::right;
    }
    votes[vote] += static_cast<double>(text::graphemeCount(line.string));
  }
  if (!votes.empty()) {
    auto winner = votes.begin();
    for (auto vote = votes.begin(); vote != votes.end(); ++vote)
      if (vote->second > winner->second) winner = vote;
    return winner->first;
  }
  const std::vector<FaceObservation> faces = detectFaceRectangles(bitmap);
  if (faces.empty() || !faces.front().roll) return std::nullopt;
  return std::abs(*faces.front().roll) < std::numbers::pi / 2 ? ImageOrientation::up : ImageOrientation::down;
}

}  // namespace quorvel::CardScanner
