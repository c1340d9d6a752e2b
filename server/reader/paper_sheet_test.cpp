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
      // The cut is shorter than the outline's detail: where the outline leaves the
      // picture is not the corner.
      {"with a corner just beyond the picture",
       {{{200, 150}, {1845, 170}, {1640, 1250}, {160, 1220}}},
       cv::Scalar(110, 100, 90),
       0.85},
      // The outline is cut into eight sides, four of them the picture's edge.
      {"cut off on every side", {{{300, -50}, {1850, 300}, {1500, 1450}, {-50, 1100}}}, cv::Scalar(120, 90, 80), 0.8},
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

// Beyond the picture, where the sheet's corner was cut off, the sheet squared up is
// paper: smeared from the picture's edge, the desk beside the sheet ran on into it.
TEST(PaperSheet, WhatLayBeyondThePictureIsPaper) {
  const Slant cutOff{
      "cut off on every side", {{{300, -50}, {1850, 300}, {1500, 1450}, {-50, 1100}}}, cv::Scalar(120, 90, 80), 0.8};
  // A rule along the sheet's top and side meets the picture's edge beside each cut corner.
  cv::Mat sheet = printedSheet();
  cv::rectangle(sheet, cv::Rect(20, 20, sheet.cols - 40, sheet.rows - 40), cv::Scalar(40, 40, 40), 6);
  cv::Mat photo = photographed(sheet, cutOff);
  std::array<cv::Point2f, 4> corners = cutOff.corners;
  cv::Mat gray;
  cv::cvtColor(cutOutSheet(photo, corners), gray, cv::COLOR_BGR2GRAY);
  // Each corner of the cut lay beyond the picture; the paper beside it did not.
  const cv::Rect corner(0, 0, 30, 30);
  const cv::Point inward(60, 60);
  for (cv::Rect beyond : {corner, corner + cv::Point(gray.cols - 30, 0),
                          corner + cv::Point(gray.cols - 30, gray.rows - 30), corner + cv::Point(0, gray.rows - 30)}) {
    cv::Point towardsMiddle(beyond.x == 0 ? inward.x : -inward.x, beyond.y == 0 ? inward.y : -inward.y);
    double paper = cv::mean(gray(beyond + towardsMiddle))[0], darkest = 0;
    cv::minMaxLoc(gray(beyond), &darkest);
    EXPECT_GT(darkest, paper - 25) << "the corner at " << beyond.x << ", " << beyond.y;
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
