#pragma once
// The grain of a photo's paper: sharpened, it rises into speckles the engine reads as
// strokes, so a grainy photo's print is smoothed before it is sharpened.

#include <opencv2/core.hpp>

namespace quorvel::server::reader {

// The deviation of the paper of `piece` (8-bit gray, a phrase cut from a photo) from its
// own shade about it, in shades, measured where no letter is (the ground side of the
// letters' threshold, two pixels clear of them): the same on a page enlarged for reading
// as on the picture as uploaded. -1 where the piece holds too little paper to tell.
double paperGrain(const cv::Mat& piece);

}  // namespace quorvel::server::reader
