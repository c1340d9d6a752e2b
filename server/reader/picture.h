#pragma once
// Turns the bytes of an uploaded picture into pixels fit for reading: only JPEG and
// PNG, sized so that text is neither too small to read nor too big to handle, and
// turned straight when it was photographed at a slant.

#include <opencv2/core.hpp>

#include <string_view>
#include <vector>

namespace quorvel::server::reader {

// The picture in colour (BGR), with its longest side at most `maxSide` pixels. Throws
// UnreadablePicture for bytes that are no JPEG or PNG, do not decode, or are too small
// to hold text.
cv::Mat decodePicture(std::string_view bytes, int maxSide);

// The turn in degrees (-11 … 11, as `rotated` counts) that lays the rows of text of
// the gray page level.
double straighteningAngle(const cv::Mat& gray);

// Which way the rows of text of the gray page run.
struct RowsOfText {
  bool sideways = false;  // up and down: the page was photographed a quarter turn round
  // Twice as many of its letters tell the way as tell the other: a quarter turn
  // the page's shapes or the engine would make then lays the rows up and down.
  bool sure = false;
};
RowsOfText rowsOfText(const cv::Mat& gray);

// Where the letters of a gray photo lie, in its pixels: marks the size of letters, much
// darker than the light ground all round them. The edge of the desk a sheet lies on,
// dark on one side only, and shadows, soft-edged, are no letters.
std::vector<cv::Rect> letterMarks(const cv::Mat& gray);

// The four corners of each of `boxes` grown by half its height, the margin the engine
// needs round a letter, to map them as a page is turned or squared up.
std::vector<cv::Point2f> cornersOf(const std::vector<cv::Rect>& boxes);

// The page turned by `degrees` about its centre, in a frame grown as far as its letters
// need, the corners filled with white.
cv::Mat rotated(const cv::Mat& page, double degrees);

// The gray page as dark text on white everywhere, for reading: regions of light text
// on a dark ground (header rows, title bands) turned over, and every pixel divided by
// the brightness of the paper around it, so that uneven light, tints and cell fills
// fade to white while text of any colour keeps its contrast.
enum class PaperBeside {
  // Measured with the grounds turned over: the fills of a timetable's cells, which
  // read worse measured as photographed (a photographed grid lost all its classes).
  TurnedGrounds,
  // Measured as photographed: a header band turned over, lighter than paper in a
  // shadow, would pass for the paper under it, and leave the row there gray.
  AsPhotographed,
};
cv::Mat readingShades(const cv::Mat& gray, PaperBeside paperBeside);

// The gray page as photographed with the light made even: each pixel divided by the
// brightness of the paper far around it, so that a shadow or the fading light across a
// photo leaves every phrase on one shade of paper. Bands and columns of a dark ground
// are narrower than that reach, and keep their light letters on dark. A page lit as
// evenly as a scan is left as it is: its widest fills would fade.
cv::Mat evenlyLit(const cv::Mat& gray);

// `shades` with the ground of each of `regions` (the cells of a table) lifted to white
// by the brightness of that ground alone, never brighter than the cell's median shade:
// a cell's fill, lit unevenly in a photo, ends where a ruling was wiped, or fades into
// the paper the cell found round it holds, and its edge would pass for a line of ink
// over its letters.
void levelGrounds(cv::Mat& shades, const std::vector<cv::Rect>& regions);

// The binary page, ink as 255, from reading shades: a local threshold, so faint
// strokes next to bold ones survive.
cv::Mat inkOf(const cv::Mat& shades);

// The letters of reading shades as black on white, to find where text lies: cut a
// third of the way from the paper to the darkest ink near each pixel, so that thin
// dashes count, while a pale fill with no ink on it stays white. A fainter dash counts
// between the letters of a line, as the blurred dash of a small pale time range.
enum class Grounds {
  Plain,   // paper, and grounds levelled to it
  Filled,  // with fills no ruling levelled, as a photographed timetable's cells: the
           // band inside a fill's edge, darker than the paper beside it, is no letter
};
cv::Mat letterShapes(const cv::Mat& shades, Grounds grounds = Grounds::Plain);

}  // namespace quorvel::server::reader
