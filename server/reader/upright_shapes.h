#pragma once
// Which way up a page of Latin print reads, from the shapes of its lines: capitals,
// digits, ascenders and accents rise above the body of the small letters far more
// than descenders hang below it, so a line turned upside down hangs more than it
// rises. Measured on the page's phrases in a few milliseconds, where the engine's own
// orientation detection or reading the page both ways takes a large part of a second.
//
//   if (wayUpOf(letterShapes(shades)) == WayUp::UpsideDown) cv::rotate(page, page, cv::ROTATE_180);

#include <opencv2/core.hpp>

namespace quorvel::server::reader {

enum class WayUp {
  Upright,
  UpsideDown,
  Unclear,  // too few lines of mixed letters, or lines running up and down the page
};

// Which way up the straight page `letters` (8-bit, ink dark on white) reads.
WayUp wayUpOf(const cv::Mat& letters);

}  // namespace quorvel::server::reader
