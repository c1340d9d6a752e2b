// Which way up a page reads, from the shapes of its lines, on drawn pages of every kind.
#include "server/reader/upright_shapes.h"

#include "server/reader/picture.h"
#include "server/reader/testing/fixture_pictures.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace quorvel::server::reader {
namespace {

using testing::Wear;

struct DrawnPage {
  std::string name;
  std::string image;
};

std::vector<DrawnPage> drawnPages() {
  std::vector<DrawnPage> pages;
  for (Wear wear : {Wear::Clean, Wear::Photo}) {
    for (const testing::TimetableFixture& page : testing::timetableFixtures(wear))
      pages.push_back({page.name, page.image});
    for (const testing::ExamFixture& page : testing::examFixtures(wear)) pages.push_back({page.name, page.image});
    for (const testing::PosterFixture& page : testing::posterFixtures(wear)) pages.push_back({page.name, page.image});
  }
  return pages;
}

// The letters of the page as the reader finds them, straightened, at the reader's size.
cv::Mat lettersOf(const std::string& image) {
  cv::Mat gray;
  cv::cvtColor(decodePicture(image, 2200), gray, cv::COLOR_BGR2GRAY);
  double angle = straighteningAngle(gray);
  if (std::abs(angle) >= 0.2) gray = rotated(gray, angle);
  return letterShapes(readingShades(gray, PaperBeside::TurnedGrounds));
}

cv::Mat turned(const cv::Mat& page, cv::RotateFlags flags) {
  cv::Mat result;
  cv::rotate(page, result, flags);
  return result;
}

// Every page is told either way up, or left unclear; none is told the wrong way up,
// and one whose lines run up and down is never told either way.
TEST(WayUp, DrawnPagesOfEveryKindAreNeverToldTheWrongWayUp) {
  int told = 0, pages = 0;
  for (const DrawnPage& page : drawnPages()) {
    cv::Mat letters = lettersOf(page.image);
    WayUp upright = wayUpOf(letters);
    EXPECT_NE(upright, WayUp::UpsideDown) << page.name;
    EXPECT_NE(wayUpOf(turned(letters, cv::ROTATE_180)), WayUp::Upright) << page.name;
    EXPECT_EQ(wayUpOf(turned(letters, cv::ROTATE_90_CLOCKWISE)), WayUp::Unclear) << page.name;
    EXPECT_EQ(wayUpOf(turned(letters, cv::ROTATE_90_COUNTERCLOCKWISE)), WayUp::Unclear) << page.name;
    told += upright == WayUp::Upright;
    ++pages;
  }
  // Tables of digits alone say nothing; most pages hold words enough.
  EXPECT_GE(told * 4, pages * 3) << told << " of " << pages << " told";
}

TEST(WayUp, ABlankPageIsUnclear) { EXPECT_EQ(wayUpOf(cv::Mat(400, 600, CV_8U, cv::Scalar(255))), WayUp::Unclear); }

}  // namespace
}  // namespace quorvel::server::reader
