#pragma once
// The on-device reader of the student card. From a photo of one side it finds the
// card's corners, cuts it out, straightens it, turns it upright and enhances it (evens
// the lighting, stretches the contrast, sharpens); from the photos of both sides it
// proposes the holder's name and the student number. Nothing leaves the device, nothing
// throws: a step that fails gives none and the caller falls back.
//
//   CardScanner::ScanResult scanned = co_await CardScanner::scan(photo);   // quad for the corner editor
//   ImageRef adjusted = co_await CardScanner::straighten(photo, editedQuad);
//   CardDetails read = co_await CardScanner::readDetails(front, back);
//
// The entry points do their work on the worker pool and resume on the main queue; the
// other members are synchronous and run inside them. A caller awaits the entry points
// from the main queue. Where the platform renders through one shared context, OpenCV
// needs none: every call works on its own buffers.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/card_details.h"
#include "platform/image/image.h"
#include "platform/qr/qr_code.h"
#include "platform/runtime/awaitable.h"
#include "platform/vision/vision.h"

namespace quorvel::CardScanner {

// The card's corners in a photo, normalised to it, origin at the bottom-left, y upwards.
struct CardQuad {
  NormalizedPoint tl;
  NormalizedPoint tr;
  NormalizedPoint bl;
  NormalizedPoint br;

  friend bool operator==(const CardQuad&, const CardQuad&) = default;
};

struct QuadCandidate {
  CardQuad quad;
  double score = 0;
};

struct ScanResult {
  ImageRef image;
  std::optional<CardQuad> quad;  // as detected; none when no outline was found
};

// Detect, correct and enhance; a null photo comes back unchanged with no quad. When no
// outline is found the photo is only enhanced, not cut out.
Awaitable<ScanResult> scan(ImageRef photo);
// Correct with the given corners (no trim) and enhance; a null photo comes back unchanged.
Awaitable<ImageRef> straighten(ImageRef photo, CardQuad quad);

std::optional<CardQuad> detectQuad(const quorvel::Image& bitmap);
// The observations whose sides, measured in pixels, have a ratio from 1.12 to 2.6,
// scored by the area of their normalised bounding box.
std::vector<QuadCandidate> quadCandidates(const std::vector<RectangleObservation>& observations, int width, int height);
// The quad cut out and straightened, its edges kept or trimmed by 2.6 % of its smaller
// side, and turned upright.
enum class CardEdges { kept, trimmed };
ImageRef correctPerspective(const quorvel::Image& bitmap, const CardQuad& quad, CardEdges edges);
// Which way the card must turn to be upright: from the reading direction of its text,
// else from the first face's roll; none when neither tells.
std::optional<ImageOrientation> uprightOrientation(const quorvel::Image& bitmap);

// Evens out the lighting (only ever raised, by at most a quarter), stretches the
// contrast with a gentle curve and sharpens; none for a picture under 9 pixels either way.
ImageRef enhance(const quorvel::Image& bitmap);
// Grids of tile values row by row, `columns` × `rows`; each cell of the result is the
// maximum (dilate) or mean (blur) of the cells within `radius` rows and columns.
std::vector<float> dilateGrid(const std::vector<float>& grid, int columns, int rows, int radius);
std::vector<float> blurGrid(const std::vector<float>& grid, int columns, int rows, int radius);
// The level from 0 to 1 below which `fraction` of the picture's pixels lie.
float histogramLevel(double fraction, int width, int height, const std::array<int, 256>& histogram);

inline constexpr std::array<std::string_view, 5> textLanguages = {"es-ES", "en-US", "pt-PT", "ca-ES", "fr-FR"};
inline constexpr std::array<std::string_view, 5> nameLabels = {"name", "nombre", "apellidos", "nom", "nome"};
inline constexpr std::array<std::string_view, 11> numberKeywords = {
    "student number", "student no", "student id", "número", "numero", "nº", "n.º",
    "matrícula",      "matricula",  "nia",        "dni"};
inline constexpr std::array<BarcodeSymbology, 4> matrixSymbologies = {
    BarcodeSymbology::qr, BarcodeSymbology::aztec, BarcodeSymbology::dataMatrix, BarcodeSymbology::pdf417};
// Words that mark a line as the school's or the card's, never a holder's name.
inline constexpr std::array<std::string_view, 22> nameStopWords = {
    "student",   "estudante", "estudiante", "school", "university", "universidad", "universidade", "business",
    "economics", "issued",    "valid",      "card",   "cartão",     "cartao",      "tarjeta",      "santander",
    "faculty",   "campus",    "of",         "and",    "the",        "nova"};

// The name and number read from the photos, searched in argument order; `expires` empty.
Awaitable<CardDetails> readDetails(ImageRef first, ImageRef second);

struct NameAndNumber {
  std::string name;
  std::string number;

  friend bool operator==(const NameAndNumber&, const NameAndNumber&) = default;
};

NameAndNumber readCard(const std::vector<ImageRef>& bitmaps);
// The number from barcodes (linear ones first) else from the lines; empty when none.
std::string numberFrom(std::vector<Barcode> barcodes, const std::vector<std::vector<std::string>>& linesOfPhotos);
std::optional<std::string> nameFromLines(const std::vector<std::string>& lines);
bool isNameLike(std::string_view line);
std::string tidyName(std::string_view name);
std::optional<std::string> numberFromLines(const std::vector<std::string>& lines);
std::optional<std::string> longestDigitRun(std::string_view text);
std::vector<std::string> digitRuns(std::string_view text);

}  // namespace quorvel::CardScanner
