#include "platform/image/image.h"

#include <gtest/gtest.h>

#include "platform/image/test_bitmap.h"

namespace quorvel {
namespace {

TEST(ImageTest, DecodesAPictureWithItsPixelSize) {
  const ImageRef image = Image::decode(testing::patternBitmap(40, 30));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 40);
  EXPECT_EQ(image->height(), 30);
}

TEST(ImageTest, BytesThatAreNoPictureGiveNoImage) {
  const std::string jpeg = *Image::decode(testing::patternBitmap(64, 64))->jpegData(0.9);
  for (const std::string& bytes : {std::string(), std::string("%PDF-1.4 not a picture"), std::string("\xFF\xD8\xFF", 3),
                                   jpeg.substr(0, 20)}) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(Image::decode(bytes), nullptr);
  }
}

TEST(ImageTest, JpegRoundTripsAndQualityControlsTheSize) {
  const ImageRef image = Image::decode(testing::patternBitmap(128, 96));
  const std::optional<std::string> best = image->jpegData(1.0);
  const std::optional<std::string> card = image->jpegData(0.9);
  const std::optional<std::string> small = image->jpegData(0.1);
  ASSERT_TRUE(best && card && small);
  EXPECT_EQ(card->substr(0, 2), "\xFF\xD8");
  EXPECT_GT(best->size(), card->size());
  EXPECT_GT(card->size(), small->size());

  const ImageRef decoded = Image::decode(*card);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 128);
  EXPECT_EQ(decoded->height(), 96);
  // Out-of-range qualities are clamped rather than refused.
  EXPECT_EQ(image->jpegData(7.0), best);
}

TEST(ImageTest, ResizesToTheGivenSizeAndRefusesAnEmptyOne) {
  const ImageRef image = Image::decode(testing::patternBitmap(100, 50));
  const ImageRef smaller = image->resized(20, 10);
  ASSERT_NE(smaller, nullptr);
  EXPECT_NE(smaller, image);
  EXPECT_EQ(smaller->width(), 20);
  EXPECT_EQ(smaller->height(), 10);
  EXPECT_EQ(image->width(), 100);
  EXPECT_EQ(image->resized(0, 10), nullptr);
  EXPECT_EQ(image->resized(10, -1), nullptr);
}

TEST(ImageTest, GreyPixelsMakeAnImageThatKeepsThemLosslesslyInPng) {
  std::string pixels;
  for (int index = 0; index < 6 * 4; ++index) pixels += static_cast<char>(index * 10);
  const ImageRef image = Image::fromGrayPixels(6, 4, pixels);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 6);
  EXPECT_EQ(image->height(), 4);
  EXPECT_EQ(image->grayPixels(), pixels);
  const std::optional<std::string> png = image->pngData();
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  EXPECT_EQ(Image::decode(*png)->grayPixels(), pixels);

  EXPECT_EQ(Image::fromGrayPixels(6, 4, pixels.substr(1)), nullptr);
  EXPECT_EQ(Image::fromGrayPixels(0, 0, ""), nullptr);
}

}  // namespace
}  // namespace quorvel
