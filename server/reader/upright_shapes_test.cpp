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

// A photographed sheet squared up keeps a strip of its shaded edge or of the desk
// along the top: grain in rows of specks, densest at the edge and thinning below it,
// the shape of lines that hang. A poster of a few lines was told upside down by it,
// and the same poster turned round told upright.
TEST(WayUp, GrainAlongThePagesEdgeIsNoLine) {
  cv::Mat page(900, 1400, CV_8U, cv::Scalar(255));
  for (int line = 0; line < 3; ++line)
    cv::putText(page, "Entrada lliure, Aula 204", {120, 300 + 90 * line}, cv::FONT_HERSHEY_SIMPLEX, 1.4, 0, 3);
  ASSERT_EQ(wayUpOf(page), WayUp::Upright);
  // Clumps of grain a word long, dense at the edge and thinning below it.
  cv::RNG random(7);
  for (int x = 40; x + 120 < page.cols; x += 160) {
    for (int speck = 0; speck < 160; ++speck) {
      int y = speck < 110 ? random.uniform(0, 6) : random.uniform(6, 20);
      cv::rectangle(page, cv::Rect(x + random.uniform(0, 120), y, 3, 3), 0, cv::FILLED);
    }
  }
  // The grain also keeps the phrases from finding the page's own lines, which leaves it
  // unclear: the engine is asked then.
  EXPECT_NE(wayUpOf(page), WayUp::UpsideDown);
  EXPECT_NE(wayUpOf(turned(page, cv::ROTATE_180)), WayUp::Upright);
}

TEST(WayUp, ABlankPageIsUnclear) { EXPECT_EQ(wayUpOf(cv::Mat(400, 600, CV_8U, cv::Scalar(255))), WayUp::Unclear); }

}  // namespace
}  // namespace quorvel::server::reader
