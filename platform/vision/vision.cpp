// The requests, answered by the vision module, which is loaded on the first one.

#include "platform/vision/vision.h"

#include "platform/runtime/module_entry.h"
#include "platform/vision/vision_module.h"

namespace quorvel {

namespace {

// The module's table; none when it cannot be loaded (then every request finds nothing).
const VisionModule* visionModule() {
  // The static is initialised once even when several threads make the first request together. A
  // null result is kept as well, so a failed load is not tried again.
  static const auto* module =
      static_cast<const VisionModule*>(moduleTable(QUORVEL_VISION_MODULE, "quorvelVisionModule", "Vision"));
  return module;
}

VisionPicture greyOf(const Image& image) {
  return {.width = image.width(), .height = image.height(), .pixels = image.grayPixels()};
}

}  // namespace

std::optional<NormalizedRect> RecognizedText::boundingBox(std::size_t begin, std::size_t end) const {
  std::optional<NormalizedRect> box;
  for (const Word& word : words) {
    // Both ranges are half-open. With words at [0, 2) and [3, 5), the range [2, 3) covers only the
    // space and touches neither.
    if (word.end <= begin || word.begin >= end) continue;
    // The first word sets the box; merging with a zero rectangle would stretch it to the image's
    // origin.
    if (!box) {
      box = word.box;
      continue;
    }
    // With y upwards the smaller y is the bottom. Words at x 0.1 and 0.4, with widths 0.2 and 0.1,
    // give x 0.1 and width 0.4. The edges are computed before `box` is overwritten.
    const double left = std::min(box->x, word.box.x), bottom = std::min(box->y, word.box.y);
    const double right = std::max(box->x + box->width, word.box.x + word.box.width);
    const double top = std::max(box->y + box->height, word.box.y + word.box.height);
    box = NormalizedRect{left, bottom, right - left, top - bottom};
  }
  return box;
}

std::vector<RectangleObservation> detectRectangles(const Image& image, const RectangleRequest& request) {
  const VisionModule* module = visionModule();
  return module ? module->detectRectangles(greyOf(image), request) : std::vector<RectangleObservation>{};
}

// Sends colour where the other requests send grey, because the module separates the document by
// its colour difference from the background.
std::vector<RectangleObservation> detectDocumentSegmentation(const Image& image) {
  const VisionModule* module = visionModule();
  if (!module) return {};
  return module->detectDocumentSegmentation(
      {.width = image.width(), .height = image.height(), .pixels = image.rgbaPixels()});
}

std::vector<NormalizedRect> detectTextRectangles(const Image& image) {
  const VisionModule* module = visionModule();
  return module ? module->detectTextRectangles(greyOf(image)) : std::vector<NormalizedRect>{};
}

std::vector<RecognizedText> recognizeText(const Image& image, const TextRecognitionRequest& request) {
  const VisionModule* module = visionModule();
  return module ? module->recognizeText(greyOf(image), request) : std::vector<RecognizedText>{};
}

std::vector<FaceObservation> detectFaceRectangles(const Image& image) {
  const VisionModule* module = visionModule();
  return module ? module->detectFaceRectangles(greyOf(image)) : std::vector<FaceObservation>{};
}

}  // namespace quorvel
