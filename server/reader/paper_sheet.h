#pragma once
// Finds the sheet of paper in a photo of it lying on a desk, and cuts it out square:
// the slant of the phone (perspective and a small turn) undone, the desk around it
// gone, so that ruled lines run straight and the rows of text lie level.

#include <opencv2/core.hpp>

#include <array>
#include <optional>
#include <vector>

namespace quorvel::server::reader {

// The corners of the sheet in `color`, clockwise from the top left of the picture;
// none when no four-sided sheet much lighter than what lies around it fills a good
// part of the picture, as on a scan, a screenshot or a photo taken close up.
std::optional<std::array<cv::Point2f, 4>> sheetCorners(const cv::Mat& color);

// The sheet within `corners` of `color`, squared up at the size it is seen at, grown to
// hold `keep` (the letters found on the picture) where they lie beyond the corners: a
// corner of the sheet the picture cut off, or an outline that took a shortcut across
// one, would take the text there with it.
//
// Where the picture's edge cut the sheet off, its outline runs along that edge and the
// letters there touch the cut's edge, without the paper round them the engine needs:
// `WhereThePictureCutIt` gives the cut a margin in the shade of its edge, as wide as the
// tallest of `keep`, then. Tables go without: the margin's edge beside a grid's photographed paper cost a
// timetable photo 8 of its 45 fields.
enum class CutMargin { None, WhereThePictureCutIt };
cv::Mat cutOutSheet(const cv::Mat& color, const std::array<cv::Point2f, 4>& corners,
                    const std::vector<cv::Rect>& keep = {}, CutMargin margin = CutMargin::None);

}  // namespace quorvel::server::reader
