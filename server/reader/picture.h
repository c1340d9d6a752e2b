#pragma once
// Turns the bytes of an uploaded picture into pixels fit for reading: only JPEG and
// PNG, sized so that text is neither too small to read nor too big to handle, and
// turned straight when it was photographed at a slant.

#include <opencv2/core.hpp>

#include <string_view>

namespace quorvel::server::reader {

// The picture in colour (BGR), with its longest side at most `maxSide` pixels. Throws
// UnreadablePicture for bytes that are no JPEG or PNG, do not decode, or are too small
// to hold text.
cv::Mat decodePicture(std::string_view bytes, int maxSide);

// The turn in degrees (-11 … 11, as `rotated` counts) that lays the rows of text of
// the gray page level.
double straighteningAngle(const cv::Mat& gray);

// The page turned by `degrees` about its centre, the corners filled with white.
cv::Mat rotated(const cv::Mat& page, double degrees);

}  // namespace quorvel::server::reader
