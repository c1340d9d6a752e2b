#pragma once
// The entry points of the vision module: a shared object that `vision.cpp` loads on
// the first request, so Tesseract, OpenCV's detectors and the forty libraries they
// bring stay out of the app's start. The picture crosses as plain pixels, so the
// module needs nothing of the app; the module answers one table of its functions
// under an unmangled name.

#include <string>
#include <vector>

#include "platform/vision/vision.h"

namespace quorvel {

// `width` × `height` pixels row by row from the top: one grey byte each, or R, G, B, A
// for `detectDocumentSegmentation`.
struct VisionPicture {
  int width = 0;
  int height = 0;
  std::string pixels;
};

struct VisionModule {
  std::vector<RectangleObservation> (*detectRectangles)(const VisionPicture& grey, const RectangleRequest& request);
  std::vector<RectangleObservation> (*detectDocumentSegmentation)(const VisionPicture& rgba);
  std::vector<NormalizedRect> (*detectTextRectangles)(const VisionPicture& grey);
  std::vector<RecognizedText> (*recognizeText)(const VisionPicture& grey, const TextRecognitionRequest& request);
  std::vector<FaceObservation> (*detectFaceRectangles)(const VisionPicture& grey);
};

}  // namespace quorvel

// The name the loader looks up.
extern "C" const quorvel::VisionModule* quorvelVisionModule();
