#pragma once
// What the card reader and the scan screens ask of a photo: rectangles (OpenCV
// contours), the document's outline when no rectangle qualifies, where text lies
// (Tesseract's layout analysis, without reading it), lines of text with the boxes of
// their words (Tesseract) and faces (OpenCV's frontal-face cascade). Every function answers the
// observations it found, none when something fails; all are synchronous and may run
// on any thread at once. Coordinates are normalised to the image, origin at the
// bottom-left, y upwards.
//
//   std::vector<RectangleObservation> found = detectRectangles(*photo, {.minimumAspectRatio = 0.3});
//   std::vector<RecognizedText> lines = recognizeText(*card, {.recognitionLanguages = {"es-ES", "en-US"}});

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace quorvel {

struct NormalizedPoint {
  double x = 0;
  double y = 0;

  friend bool operator==(const NormalizedPoint&, const NormalizedPoint&) = default;
};

struct NormalizedRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const NormalizedRect&, const NormalizedRect&) = default;
};

struct RectangleObservation {
  NormalizedPoint topLeft;
  NormalizedPoint topRight;
  NormalizedPoint bottomLeft;
  NormalizedPoint bottomRight;
  NormalizedRect boundingBox;
  double confidence = 0;  // 0 to 1: how closely the outline follows a quadrilateral
};

struct RectangleRequest {
  // The short side over the long side.
  double minimumAspectRatio = 0.5;
  double maximumAspectRatio = 1.0;
  // The short side as a fraction of the image's smaller dimension.
  double minimumSize = 0.2;
  double minimumConfidence = 0.0;
  // How far, in degrees, a corner may be from a right angle.
  double quadratureTolerance = 30;
  int maximumObservations = 1;
};

// Quadrilaterals of the photo, the most confident first.
std::vector<RectangleObservation> detectRectangles(const quorvel::Image& image, const RectangleRequest& request);
// The outline of the one document that stands out from its background, at any angle of
// its corners; none when nothing does.
std::vector<RectangleObservation> detectDocumentSegmentation(const quorvel::Image& image);

// One recognised line: its best reading, with the words' places for `boundingBox`.
struct RecognizedText {
  struct Word {
    std::size_t begin = 0;  // bytes of `string`
    std::size_t end = 0;
    NormalizedRect box;
  };

  std::string string;
  double confidence = 0;  // 0 to 1
  std::vector<Word> words;

  // The box around the words that the byte range [begin, end) touches; none when it
  // touches no word.
  std::optional<NormalizedRect> boundingBox(std::size_t begin, std::size_t end) const;
};

// The places of the lines of text, in the order the layout analysis finds them; no
// character is read. Fast enough for a picture that is about to be sent for reading.
std::vector<NormalizedRect> detectTextRectangles(const quorvel::Image& image);

struct TextRecognitionRequest {
  // BCP-47 tags, in order of preference; empty is "en-US".
  std::vector<std::string> recognitionLanguages;
};

// The lines of text, in reading order. Text at a quarter or half turn is read too: the
// boxes then say which way it runs.
std::vector<RecognizedText> recognizeText(const quorvel::Image& image, const TextRecognitionRequest& request);

struct FaceObservation {
  NormalizedRect boundingBox;
  // Radians: 0 for an upright face, π for one upside down; none when it cannot be told.
  std::optional<double> roll;
};

std::vector<FaceObservation> detectFaceRectangles(const quorvel::Image& image);

}  // namespace quorvel
