// Finding the sheet in a photo of it on a desk, and leaving scans alone.
#include "server/reader/paper_sheet.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::server::reader {
namespace {

// A sheet with a ruled table and lines of print, as a scan gives it.
cv::Mat printedSheet() {
  cv::Mat sheet(1000, 1400, CV_8UC3, cv::Scalar(255, 255, 255));
  cv::putText(sheet, "Exam calendar", {60, 90}, cv::FONT_HERSHEY_SIMPLEX, 1.6, cv::Scalar(60, 30, 20), 3);
  cv::rectangle(sheet, cv::Rect(60, 150, 1200, 600), cv::Scalar(80, 80, 80), 2);
  for (int row = 0; row < 6; ++row) {
    int y = 150 + row * 100;
    cv::line(sheet, {60, y}, {1260, y}, cv::Scalar(80, 80, 80), 2);
    cv::putText(sheet, "2027-06-1" + std::to_string(row) + "  09:00 - 11:00  Physics  Room 4", {80, y + 65},
                cv::FONT_HERSHEY_SIMPLEX, 1.0, cv::Scalar(30, 30, 30), 2);
  }
  return sheet;
}

struct Slant {
  const char* name;
  std::array<cv::Point2f, 4> corners;  // where the sheet's corners land in a 1800 × 1400 photo
  cv::Scalar desk;
  double dimmest;  // the light on the far side, against the near side
};

cv::Mat photographed(const cv::Mat& sheet, const Slant& slant) {
  cv::Mat photo(1400, 1800, CV_8UC3, slant.desk);
  std::array<cv::Point2f, 4> square = {cv::Point2f(0, 0), cv::Point2f(float(sheet.cols), 0),
                                       cv::Point2f(float(sheet.cols), float(sheet.rows)),
                                       cv::Point2f(0, float(sheet.rows))};
  cv::warpPerspective(sheet, photo, cv::getPerspectiveTransform(square.data(), slant.corners.data()), photo.size(),
                      cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  for (int x = 0; x < photo.cols; ++x) {
    double light = 1 - (1 - slant.dimmest) * x / photo.cols;
    photo.col(x).convertTo(photo.col(x), -1, light);
  }
  cv::GaussianBlur(photo, photo, {0, 0}, 1.2);
  return photo;
}

TEST(PaperSheet, FoundOnADeskAndSquaredUp) {
  const Slant slants[] = {
      {"leaning back", {{{260, 180}, {1560, 150}, {1680, 1250}, {120, 1290}}}, cv::Scalar(90, 110, 130), 0.9},
      {"turned and dim on one side",
       {{{180, 260}, {1500, 120}, {1620, 1120}, {300, 1300}}},
       cv::Scalar(150, 140, 120),
       0.6},
      {"on a dark desk", {{{140, 120}, {1650, 140}, {1660, 1230}, {150, 1260}}}, cv::Scalar(40, 40, 40), 0.8},
      // Its outline runs out of the picture and back in: the corner is where its sides meet.
      {"with a corner beyond the picture",
       {{{220, 160}, {1650, 120}, {1980, 1560}, {130, 1280}}},
       cv::Scalar(100, 120, 110),
       0.85},
  };
  cv::Mat sheet = printedSheet();
  for (const Slant& slant : slants) {
    std::optional<std::array<cv::Point2f, 4>> corners = sheetCorners(photographed(sheet, slant));
    ASSERT_TRUE(corners) << slant.name;
    for (int at = 0; at < 4; ++at) {
      double off = std::hypot((*corners)[at].x - slant.corners[at].x, (*corners)[at].y - slant.corners[at].y);
      EXPECT_LT(off, 25) << slant.name << " corner " << at;
    }
    cv::Mat cut = cutOutSheet(photographed(sheet, slant), *corners);
    EXPECT_NEAR(double(cut.cols) / cut.rows, 1.4, 0.15) << slant.name;
  }
}

// A scan or a screenshot is all sheet: the frame of a table on it is no sheet's edge.
TEST(PaperSheet, NoneOnAScanOrAPhotoTakenClose) {
  cv::Mat scan = printedSheet();
  EXPECT_FALSE(sheetCorners(scan));
  cv::Mat close;
  cv::resize(scan(cv::Rect(40, 120, 1260, 680)), close, {1800, 1000});
  EXPECT_FALSE(sheetCorners(close));
  EXPECT_FALSE(sheetCorners(cv::Mat(600, 800, CV_8UC3, cv::Scalar(120, 120, 120))));
}

}  // namespace
}  // namespace quorvel::server::reader
