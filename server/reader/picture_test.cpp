// Straightening a photographed page keeps all of it: the print in its corners is never
// cut away, whether the page is turned level or a sheet squared up out of the photo.
#include "server/reader/picture.h"
#include "server/reader/paper_sheet.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quorvel::server::reader {
namespace {

// A sheet with a word in each of its corners and a title in the middle.
cv::Mat sheetWithCornerWords() {
  cv::Mat sheet(1100, 1500, CV_8UC3, cv::Scalar(255, 255, 255));
  auto write = [&](const char* text, cv::Point at) {
    cv::putText(sheet, text, at, cv::FONT_HERSHEY_SIMPLEX, 1.2, cv::Scalar(30, 30, 30), 2);
  };
  write("Open Day", {600, 560});
  write("Room 12", {60, 90});
  write("09:30", {1330, 90});
  write("Hall B", {1320, 1040});
  write("www.union1.example.org", {60, 1040});
  return sheet;
}

std::size_t lettersOn(const cv::Mat& color) {
  cv::Mat gray;
  cv::cvtColor(color, gray, cv::COLOR_BGR2GRAY);
  return letterMarks(gray).size();
}

TEST(Straightening, ATurnedPageKeepsTheWordsInItsCorners) {
  cv::Mat sheet = sheetWithCornerWords();
  std::size_t letters = lettersOn(sheet);
  ASSERT_GT(letters, 30u);
  for (double degrees : {-8.0, -3.0, 4.0, 10.0}) {
    cv::Mat turned = rotated(sheet, degrees);
    EXPECT_GE(lettersOn(turned), letters) << degrees << " degrees";
    // What the turn adds takes the shade round the page, here its white paper.
    EXPECT_EQ(turned.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 255, 255)) << degrees << " degrees";
  }
}

TEST(Straightening, ASheetSquaredUpKeepsTheWordsBeyondItsOutline) {
  cv::Mat sheet = sheetWithCornerWords();
  cv::Mat photo(1400, 1900, CV_8UC3, cv::Scalar(120, 90, 110));
  std::array<cv::Point2f, 4> square = {cv::Point2f(0, 0), cv::Point2f(float(sheet.cols), 0),
                                       cv::Point2f(float(sheet.cols), float(sheet.rows)),
                                       cv::Point2f(0, float(sheet.rows))};
  std::array<cv::Point2f, 4> seen = {cv::Point2f(180, 150), cv::Point2f(1720, 110), cv::Point2f(1760, 1250),
                                     cv::Point2f(140, 1290)};
  cv::warpPerspective(sheet, photo, cv::getPerspectiveTransform(square.data(), seen.data()), photo.size(),
                      cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  cv::GaussianBlur(photo, photo, {0, 0}, 1.0);
  std::size_t letters = lettersOn(photo);
  cv::Mat gray;
  cv::cvtColor(photo, gray, cv::COLOR_BGR2GRAY);
  struct Outline {
    const char* name;
    std::array<cv::Point2f, 4> corners;
    bool clipsPrint;  // the sheet within the outline alone loses letters
  };
  // Outlines as a photo's edges can give them: the sheet's own, one that took a
  // shortcut across its top left corner, and one whose bottom the picture's edge cut off
  // above the last line.
  const Outline outlines[] = {
      {"the sheet's edges", seen, false},
      {"a shortcut across a corner", {cv::Point2f(420, 140), seen[1], seen[2], seen[3]}, true},
      {"cut above the last line", {seen[0], seen[1], cv::Point2f(1755, 1160), cv::Point2f(144, 1200)}, true},
  };
  for (const Outline& outline : outlines) {
    cv::Mat cut = cutOutSheet(photo, outline.corners, letterMarks(gray));
    EXPECT_GE(lettersOn(cut) + 1, letters) << outline.name;
    if (outline.clipsPrint) {
      EXPECT_LT(lettersOn(cutOutSheet(photo, outline.corners)) + 3, letters) << outline.name;
    }
  }
}

// A poster photographed with its top right corner outside the picture, found, squared up
// and laid level as a page is: every letter the picture holds is kept, and the print
// ends level, though the sheet's outline runs along the picture's edge there. Without
// the margin, the letters that touch the cut's edge are lost.
TEST(Straightening, ASheetWhoseCornerLiesOutsideThePictureKeepsItsWords) {
  cv::Mat sheet = sheetWithCornerWords();
  std::array<cv::Point2f, 4> square = {cv::Point2f(0, 0), cv::Point2f(float(sheet.cols), 0),
                                       cv::Point2f(float(sheet.cols), float(sheet.rows)),
                                       cv::Point2f(0, float(sheet.rows))};
  struct Photo {
    const char* name;
    std::array<cv::Point2f, 4> seen;
  };
  const Photo photos[] = {
      {"past the top",
       {cv::Point2f(180, 190), cv::Point2f(1780, -70), cv::Point2f(1800, 1250), cv::Point2f(140, 1290)}},
      {"past the side",
       {cv::Point2f(160, 140), cv::Point2f(1990, 60), cv::Point2f(1780, 1300), cv::Point2f(120, 1240)}},
  };
  for (const Photo& item : photos) {
    cv::Mat photo(1400, 1900, CV_8UC3, cv::Scalar(120, 90, 110));
    cv::warpPerspective(sheet, photo, cv::getPerspectiveTransform(square.data(), item.seen.data()), photo.size(),
                        cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    cv::GaussianBlur(photo, photo, {0, 0}, 1.0);
    std::size_t letters = lettersOn(photo);
    ASSERT_GT(letters, 30u) << item.name;
    std::optional<std::array<cv::Point2f, 4>> corners = sheetCorners(photo);
    ASSERT_TRUE(corners) << item.name;
    cv::Mat gray;
    cv::cvtColor(photo, gray, cv::COLOR_BGR2GRAY);
    cv::Mat cut = cutOutSheet(photo, *corners, letterMarks(gray), CutMargin::WhereThePictureCutIt);
    cv::cvtColor(cut, gray, cv::COLOR_BGR2GRAY);
    double slant = straighteningAngle(gray);
    EXPECT_LT(std::abs(slant), 1.5) << item.name << ": the print is left slanted";
    cv::Mat level = rotated(cut, slant);
    EXPECT_GE(lettersOn(level) + 1, letters) << item.name;
  }
}

// A photographed timetable: a dark header band of light letters over rows of print, and
// the phone's shadow, soft-edged, over a corner of it.
cv::Mat shadedTimetable(double shadow) {
  cv::Mat page(1400, 2000, CV_8U, cv::Scalar(235));
  cv::rectangle(page, cv::Rect(100, 100, 1800, 80), cv::Scalar(50), cv::FILLED);
  cv::putText(page, "Monday  Tuesday  Wednesday", {140, 155}, cv::FONT_HERSHEY_SIMPLEX, 1.4, cv::Scalar(245), 3);
  for (int row = 0; row < 8; ++row) {
    cv::putText(page, "09:00 - 10:30  Physics  Room 4", {140, 300 + row * 130}, cv::FONT_HERSHEY_SIMPLEX, 1.4,
                cv::Scalar(30), 3);
  }
  cv::Mat light(page.size(), CV_32F, cv::Scalar(1));
  cv::ellipse(light, {2000, 1400}, {1100, 900}, 0, 0, 360, cv::Scalar(1 - shadow), cv::FILLED);
  cv::GaussianBlur(light, light, {0, 0}, 60);
  cv::Mat shaded;
  page.convertTo(shaded, CV_32F);
  shaded = shaded.mul(light);
  shaded.convertTo(shaded, CV_8U);
  return shaded;
}

// The paper's shade in a patch between the rows, clear of letters.
double paperIn(const cv::Mat& gray, cv::Rect patch) { return cv::mean(gray(patch))[0]; }

TEST(EvenLight, AShadowLeavesThePaperOneShadeAndTheBandsItsLightLetters) {
  const cv::Rect lit(1200, 330, 300, 40), shaded(1600, 1240, 300, 40);
  cv::Mat photo = shadedTimetable(0.45);
  ASSERT_GT(paperIn(photo, lit) - paperIn(photo, shaded), 80);
  cv::Mat even = evenlyLit(photo);
  EXPECT_LT(std::abs(paperIn(even, lit) - paperIn(even, shaded)), 15);
  // The band, narrower than the shadow, keeps its ground dark and its letters light.
  cv::Mat band = even(cv::Rect(100, 100, 1800, 80));
  double darkest = 0, lightest = 0;
  cv::minMaxLoc(band, &darkest, &lightest);
  EXPECT_LT(darkest, 80);
  EXPECT_GT(lightest, 200);
}

// A scan is evenly lit: its fills, however wide, are no shade to lift.
TEST(EvenLight, AnEvenlyLitPageIsLeftAsItIs) {
  cv::Mat scan = shadedTimetable(0);
  cv::rectangle(scan, cv::Rect(300, 600, 900, 500), cv::Scalar(205), cv::FILLED);
  cv::Mat even = evenlyLit(scan);
  EXPECT_EQ(cv::countNonZero(even != scan), 0);
}

// Two words of small pale print, as a card's time line, with `gap` pixels between them
// for what `between` draws there, in its own paler shade; blurred as a photo blurs.
cv::Mat paleWordsAround(const char* before, const char* after, int gap, const std::function<void(cv::Mat&)>& between) {
  cv::Mat shades(200, 400, CV_8U, cv::Scalar(250));
  cv::putText(shades, before, {40, 60}, cv::FONT_HERSHEY_SIMPLEX, 0.45, cv::Scalar(120), 1, cv::LINE_AA);
  int end = 40 + cv::getTextSize(before, cv::FONT_HERSHEY_SIMPLEX, 0.45, 1, nullptr).width;
  cv::putText(shades, after, {end + gap, 60}, cv::FONT_HERSHEY_SIMPLEX, 0.45, cv::Scalar(120), 1, cv::LINE_AA);
  between(shades);
  cv::GaussianBlur(shades, shades, {0, 0}, 1.4);
  return shades;
}

std::size_t inkIn(const cv::Mat& shapes, cv::Rect box) { return std::size_t(cv::countNonZero(shapes(box) == 0)); }

// Dropped, the dash parts the range into two phrases, each half read without the other.
// The same dash alone, beside no letters, is the edge of a fill or a shadow.
TEST(LetterShapes, AFaintDashBetweenTheTimesOfARangeIsInk) {
  const cv::Rect dash(90, 54, 8, 2), alone = dash + cv::Point(0, 100);
  cv::Mat shades = paleWordsAround("08:00", "11:00", 21, [&](cv::Mat& page) {
    page(dash).setTo(200);
    page(alone).setTo(200);
  });
  cv::Mat shapes = letterShapes(shades);
  ASSERT_GT(inkIn(shapes, cv::Rect(40, 48, 40, 14)), 40u) << "the times are no letters";
  EXPECT_GT(inkIn(shapes, dash), 0u);
  EXPECT_EQ(inkIn(shapes, alone), 0u);
}

// The grain of a photo in the gap between a time and its subject is no dash, scattered
// or run together: the two stay two phrases.
TEST(LetterShapes, GrainBetweenTwoWordsStaysPaper) {
  int end = 40 + cv::getTextSize("13:00", cv::FONT_HERSHEY_SIMPLEX, 0.45, 1, nullptr).width;
  const cv::Rect gap(end + 4, 50, 12, 12);
  cv::Mat scattered = paleWordsAround("13:00", "Fisica", 20, [&](cv::Mat& page) {
    for (int y = gap.y; y < gap.br().y; y += 3) {
      for (int x = gap.x + (y / 3) % 2 * 2; x < gap.br().x; x += 4) page(cv::Rect(x, y, 2, 2)).setTo(205);
    }
  });
  // The photo's grain comes after its blur: specks touching at their corners, one mark
  // as wide as a dash, but only half of it ink.
  const cv::Rect runTogether(gap.x, 53, 12, 6);
  cv::Mat joined = paleWordsAround("13:00", "Fisica", 20, [](cv::Mat&) {});
  for (int y = runTogether.y; y < runTogether.br().y; ++y) {
    for (int x = runTogether.x + y % 2; x < runTogether.br().x; x += 2) joined.at<unsigned char>(y, x) = 220;
  }
  for (const cv::Mat& shades : {scattered, joined}) {
    cv::Mat shapes = letterShapes(shades);
    ASSERT_GT(inkIn(shapes, cv::Rect(40, 48, 40, 14)), 40u) << "the words are no letters";
    EXPECT_EQ(inkIn(shapes, gap), 0u);
  }
}

}  // namespace
}  // namespace quorvel::server::reader
