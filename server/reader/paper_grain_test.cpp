// The grain of a photo's paper, measured alike however much the page was enlarged.
#include "server/reader/paper_grain.h"

#include "server/reader/testing/fixture_pictures.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace quorvel::server::reader {
namespace {

// A line of print photographed with the sensor's `grain` (its deviation, in shades) and
// saved as the app uploads it, a JPEG.
cv::Mat grainyPrint(double grain) {
  cv::Mat page = testing::printedLines({"Statistik, Raum 2.14"}, "Open Sans 11", "#404040", "#d8d8d8");
  cv::GaussianBlur(page, page, {0, 0}, 1.0);
  cv::Mat noise(page.size(), CV_16S), shades;
  cv::RNG(11).fill(noise, cv::RNG::NORMAL, 0, grain);
  page.convertTo(shades, CV_16S);
  cv::Mat(shades + noise).convertTo(page, CV_8U);
  std::vector<uchar> jpeg;
  cv::imencode(".jpg", page, jpeg, {cv::IMWRITE_JPEG_QUALITY, 85});
  return cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE);
}

TEST(PaperGrain, AnEnlargedPhotoMeasuresAsGrainyAsUploaded) {
  // Measured as the deviation from the mean of the next few pixels, a page enlarged
  // 1.4 times measured a third less grainy: under the cut-off, it was sharpened without
  // being smoothed first.
  for (double grain : {3.0, 6.0}) {
    cv::Mat uploaded = grainyPrint(grain);
    double asUploaded = paperGrain(uploaded);
    ASSERT_GT(asUploaded, grain / 2) << "of " << grain;
    for (double enlargement : {1.25, 1.5, 2.0}) {
      cv::Mat enlarged;
      cv::resize(uploaded, enlarged, cv::Size(), enlargement, enlargement, cv::INTER_CUBIC);
      EXPECT_NEAR(paperGrain(enlarged), asUploaded, asUploaded * 0.15)
          << "grain " << grain << " enlarged " << enlargement << " times";
    }
  }
}

TEST(PaperGrain, TheSoftEdgesOfLettersAreNoGrain) {
  // The paper beside each letter, darkened by its blur, is no grain.
  EXPECT_LT(paperGrain(grainyPrint(0)) * 3, paperGrain(grainyPrint(3)));
}

}  // namespace
}  // namespace quorvel::server::reader
