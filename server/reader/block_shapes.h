#pragma once
// The blocks a fill of one colour is made of, where classes of that colour touch.

#include <opencv2/core.hpp>

namespace quorvel::server::reader {

// Walls (255) that part each odd shape of `fill` (255 where the paper is coloured)
// into the rectangular blocks it is made of: an L or a T of classes of one colour
// touching across days, or one under another and beside. A rectangle stays whole.
cv::Mat blockCuts(const cv::Mat& fill);

// Walls that part each block of `blocks` holding two classes one after the other with
// no change of colour or shape between them: its text, `ink` (255), in two groups
// apart by more than a class's lines ever are, each set in from its class's start as
// the first is from the block's.
cv::Mat classCuts(const cv::Mat& blocks, const cv::Mat& ink);

}  // namespace quorvel::server::reader
