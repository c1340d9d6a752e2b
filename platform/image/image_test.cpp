/*
 * Checks `Image` through its public calls: pictures come from generated bitmaps or raw grey and
 * RGBA strings, go through one operation, and are read back as sizes, pixels or encoded bytes.
 * Refused input shows as a null `ImageRef`. The tests of turning, cutting and placing share two
 * helpers: one builds a picture whose pixels all differ, the other reads one pixel back. A wrong
 * turn or offset therefore shows up as the colour of another source pixel.
 */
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
  // The first two inputs match no picture signature. The last two start with the JPEG signature,
  // so they reach the JPEG decoder and have to fail there: a cut file must give null, not a partly
  // filled picture.
  const std::string jpeg = *Image::decode(testing::patternBitmap(64, 64))->jpegData(0.9);
  for (const std::string& bytes :
       {std::string(), std::string("%PDF-1.4 not a picture"), std::string("\xFF\xD8\xFF", 3), jpeg.substr(0, 20)}) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(Image::decode(bytes), nullptr);
  }
}

TEST(ImageTest, TransparentPartsAreDrawnOnWhite) {
  // Two pixels: fully transparent red, then opaque blue.
  const std::string png(
      "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00"
      "\x00\x00\xF4\x22\x7F\x8A\x00\x00\x00\x0F\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\x00\x02\xFF\xFF\x03\x00\x0A\xFE"
      "\x02\xFE\x5F\x2D\x82\x35\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
      72);
  const ImageRef image = Image::decode(png);
  ASSERT_NE(image, nullptr);
  // With alpha 0 the hidden red counts for nothing and white gives 255 in each channel; the opaque
  // blue stays as it is. Alpha reads 255 for both, since the picture is opaque once laid on white.
  EXPECT_EQ(image->rgbaPixels(), std::string("\xFF\xFF\xFF\xFF\x00\x00\xFF\xFF", 8));
}

TEST(ImageTest, DownscalingToAWidthKeepsTheProportionAndNeverEnlarges) {
  struct Case {
    int width, height, limit, expectedWidth, expectedHeight;
  };
  // Only the width is bounded: 1200 × 4000 keeps its size under a limit of 1600. The height
  // follows the proportion and is rounded, so 3000 × 4000 gives 4000 × 1600 / 3000 = 2133.33,
  // hence 2133.
  for (const Case& c :
       {Case{4000, 3000, 1600, 1600, 1200}, Case{3000, 4000, 1600, 1600, 2133}, Case{1200, 900, 1600, 1200, 900},
        Case{1200, 4000, 1600, 1200, 4000}, Case{1000, 1000, 512, 512, 512}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const ImageRef image = Image::decode(testing::patternBitmap(c.width, c.height));
    const ImageRef scaled = image->downscaledToWidth(c.limit);
    ASSERT_NE(scaled, nullptr);
    EXPECT_NE(scaled, image) << "always a new drawing";
    EXPECT_EQ(scaled->width(), c.expectedWidth);
    EXPECT_EQ(scaled->height(), c.expectedHeight);
  }
}

TEST(ImageTest, ScalingToAnEdgeBoundsTheLongerSide) {
  struct Case {
    int width, height, edge, expectedWidth, expectedHeight;
  };
  // The longer side sets the scale, whichever it is: 260 / 1000 takes the 500 side to 130.
  // Pictures already within the edge keep their size.
  for (const Case& c : {Case{1000, 500, 260, 260, 130}, Case{500, 1000, 260, 130, 260}, Case{200, 100, 260, 200, 100},
                        Case{1, 1, 260, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const ImageRef scaled = Image::decode(testing::patternBitmap(c.width, c.height))->scaledToEdge(c.edge);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->width(), c.expectedWidth);
    EXPECT_EQ(scaled->height(), c.expectedHeight);
  }
}

TEST(ImageTest, ScalingAThinStripKeepsAPixelOfItsShortSide) {
  // Built from raw pixels because a decoder would refuse a strip past `maximumPictureAspect`. The
  // short side would come to 260 / 4000 = 0.065 here and 0.4 below; both round to 0, so it has to
  // be held at one pixel.
  const ImageRef tall = Image::fromGrayPixels(1, 4000, std::string(4000, 'a'));
  const ImageRef edge = tall->scaledToEdge(260);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->width(), 1);
  EXPECT_EQ(edge->height(), 260);
  const ImageRef wide = Image::fromGrayPixels(4000, 1, std::string(4000, 'a'))->downscaledToWidth(1600);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->width(), 1600);
  EXPECT_EQ(wide->height(), 1);
}

TEST(ImageTest, APictureDrawnFarLargerThanTheCanvasCostsNoMoreThanTheCanvas) {
  // A strip of 1 × 10000 drawn 2560 × 25,600,000 pixels: enlarged whole first, 196 GB.
  const ImageRef strip = Image::fromGrayPixels(1, 10000, std::string(10000, '\x40'));
  // The canvas looks at the middle of the drawing, columns 1024 to 1536 of 2560, and lies wholly
  // inside the drawn rectangle. No part is painted black and the centre keeps the strip's grey.
  const ImageRef square = strip->drawnInto(512, 512, -1024, -12'800'000, 2560, 25'600'000);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->width(), 512);
  EXPECT_EQ(square->height(), 512);
  EXPECT_EQ(square->grayPixels()[256 * 512 + 256], '\x40');
}

TEST(ImageTest, JpegRoundTripsAndQualityControlsTheSize) {
  const ImageRef image = Image::decode(testing::patternBitmap(128, 96));
  const std::optional<std::string> best = image->jpegData(1.0);
  const std::optional<std::string> card = image->jpegData(0.9);
  const std::optional<std::string> small = image->jpegData(0.1);
  ASSERT_TRUE(best && card && small);
  EXPECT_EQ(card->substr(0, 2), "\xFF\xD8");
  // The strict order of sizes shows that the quality really reaches the encoder.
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
  // Resizing draws a new picture and leaves the source at its own size.
  EXPECT_EQ(image->width(), 100);
  EXPECT_EQ(image->resized(0, 10), nullptr);
  EXPECT_EQ(image->resized(10, -1), nullptr);
}

TEST(ImageTest, GreyPixelsMakeAnImageThatKeepsThemLosslesslyInPng) {
  std::string pixels;
  // The 24 values run from 0 to 230, all different and within a byte, so a shifted or swapped
  // pixel cannot go unnoticed.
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

  // One byte short of 6 × 4 is refused. For 0 × 0 the empty string has the matching length, so the
  // size itself must be what is refused.
  EXPECT_EQ(Image::fromGrayPixels(6, 4, pixels.substr(1)), nullptr);
  EXPECT_EQ(Image::fromGrayPixels(0, 0, ""), nullptr);
}

// A 4 × 2 picture whose pixels are all different: red counts columns, green rows.
ImageRef numberedPicture(int width, int height) {
  // Values are cut to a byte: row 3 has green 300, stored as 44. Columns stay distinct up to a
  // width of 32 and rows up to a height of 64.
  std::string rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rgba += {static_cast<char>(40 * x), static_cast<char>(100 * y), 7, '\xFF'};
  return Image::fromRgbaPixels(width, height, rgba);
}

std::pair<int, int> redAndGreenAt(const Image& image, int x, int y) {
  const std::string rgba = image.rgbaPixels();
  // Four bytes a pixel, rows without padding: (3, 1) in a 4 × 2 picture starts at (1 × 4 + 3) × 4
  // = 28. The position must lie inside the picture, as nothing here checks it.
  const std::size_t at = (static_cast<std::size_t>(y) * image.width() + x) * 4;
  // Plain `char` may be signed, and 200 would then read as -56.
  return {static_cast<unsigned char>(rgba[at]), static_cast<unsigned char>(rgba[at + 1])};
}

TEST(ImageTest, RgbaPixelsRoundTripAndAWrongSizeIsRefused) {
  const ImageRef picture = numberedPicture(4, 2);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->rgbaPixels().size(), 32u);
  EXPECT_EQ(redAndGreenAt(*picture, 3, 1), std::make_pair(120, 100));
  EXPECT_EQ(Image::fromRgbaPixels(4, 2, picture->rgbaPixels())->rgbaPixels(), picture->rgbaPixels());
  EXPECT_EQ(Image::fromRgbaPixels(4, 2, std::string(31, '\0')), nullptr);
  EXPECT_EQ(Image::fromRgbaPixels(0, 2, ""), nullptr);
}

TEST(ImageTest, EachOrientationTurnsThePictureItsWay) {
  const ImageRef picture = numberedPicture(4, 2);
  struct Case {
    ImageOrientation orientation;
    int width;
    std::pair<int, int> topLeftIsFrom;  // the source pixel that lands at the top left
  };
  // Each case brings a different corner to the top left, so one pixel tells the four apart. A
  // quarter turn clockwise lifts the bottom left pixel (0, 1) there, and both quarter turns swap 4
  // × 2 to 2 × 4.
  const Case cases[] = {{ImageOrientation::up, 4, {0, 0}},
                        {ImageOrientation::down, 4, {3, 1}},
                        {ImageOrientation::right, 2, {0, 1}},
                        {ImageOrientation::left, 2, {3, 0}}};
  for (const Case& test : cases) {
    const ImageRef turned = picture->oriented(test.orientation);
    EXPECT_EQ(turned->width(), test.width) << static_cast<int>(test.orientation);
    EXPECT_EQ(redAndGreenAt(*turned, 0, 0),
              redAndGreenAt(*picture, test.topLeftIsFrom.first, test.topLeftIsFrom.second))
        << static_cast<int>(test.orientation);
  }
}

// The corners go in as top left, top right, bottom left, bottom right, with y counted upwards,
// while the OpenCV table wants bottom right before bottom left and y downwards. In a picture 5
// high, y 5 becomes 0 and y 3 becomes 2.
TEST(ImageTest, AStraightenedQuadIsSizedByItsSidesAndCornersCountFromTheBottomLeft) {
  const ImageRef picture = numberedPicture(6, 5);
  // The upper-right 4 × 2 pixels: rows 0 and 1 from the top are y 3 to 5 from the bottom.
  const ImageRef cut = picture->perspectiveCorrected({2, 5}, {6, 5}, {2, 3}, {6, 3});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 4);
  EXPECT_EQ(cut->height(), 2);
  EXPECT_EQ(redAndGreenAt(*cut, 0, 0), redAndGreenAt(*picture, 2, 0));
  EXPECT_EQ(picture->perspectiveCorrected({1, 1}, {1, 1}, {1, 1}, {1, 1}), nullptr);
  // A trapezoid: the width is the mean of the top (4) and bottom (2) sides.
  EXPECT_EQ(picture->perspectiveCorrected({0, 5}, {4, 5}, {1, 0}, {3, 0})->width(), 3);
}

TEST(ImageTest, ACropIsClippedToThePicture) {
  const ImageRef picture = numberedPicture(4, 2);
  const ImageRef cut = picture->cropped(1, 1, 10, 10);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 3);
  EXPECT_EQ(cut->height(), 1);
  EXPECT_EQ(redAndGreenAt(*cut, 0, 0), redAndGreenAt(*picture, 1, 1));
  // Column 4 is one past the last, so nothing is left after clipping and the answer is null, not
  // an empty picture.
  EXPECT_EQ(picture->cropped(4, 0, 2, 2), nullptr);
}

TEST(ImageTest, APictureDrawnIntoACanvasLandsInItsRectangleAndLeavesTheRestBlack) {
  // Moved one column past the left edge and two rows down, at its own size.
  const ImageRef picture = numberedPicture(4, 2);
  const ImageRef canvas = picture->drawnInto(6, 5, -1, 2, 4, 2);
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->width(), 6);
  EXPECT_EQ(canvas->height(), 5);
  // A canvas pixel (x, y) shows source pixel (x + 1, y - 2), so (0, 2) shows (1, 0). Canvas column
  // 3 would need source column 4, which does not exist.
  EXPECT_EQ(redAndGreenAt(*canvas, 0, 2), redAndGreenAt(*picture, 1, 0));
  EXPECT_EQ(redAndGreenAt(*canvas, 2, 3), redAndGreenAt(*picture, 3, 1));
  EXPECT_EQ(redAndGreenAt(*canvas, 3, 2), std::make_pair(0, 0)) << "right of the picture";
  EXPECT_EQ(redAndGreenAt(*canvas, 0, 0), std::make_pair(0, 0)) << "above it";

  // Scaled: a grey picture drawn four times as large fills its rectangle's inside.
  const ImageRef grey = Image::fromGrayPixels(2, 2, std::string(4, '\x80'));
  const ImageRef scaled = grey->drawnInto(12, 12, 2, 2, 8, 8);
  // The rectangle runs from 2 to 10 both ways: (5, 6) is inside it, (11, 0) outside.
  EXPECT_EQ(redAndGreenAt(*scaled, 5, 6), std::make_pair(128, 128));
  EXPECT_EQ(redAndGreenAt(*scaled, 11, 0), std::make_pair(0, 0));

  // An empty canvas and a drawing under one pixel wide both give null.
  EXPECT_EQ(picture->drawnInto(0, 5, 0, 0, 8, 4), nullptr);
  EXPECT_EQ(picture->drawnInto(6, 5, 0, 0, 0.5, 4), nullptr);
}

TEST(ImageTest, SharpeningSteepensAnEdgeAndLeavesFlatAreas) {
  std::string grey(40 * 10, static_cast<char>(80));
  for (int y = 0; y < 10; ++y)
    for (int x = 20; x < 40; ++x) grey[static_cast<std::size_t>(y) * 40 + x] = static_cast<char>(180);
  const ImageRef edge = Image::fromGrayPixels(40, 10, grey);
  // The result is 1.7 times the picture less 0.7 times its blur. At column 19 the blur is about
  // 120, giving 136 - 84 = 52; at column 20 it is about 140, giving 306 - 98 = 208.
  const std::string sharp = edge->unsharpMasked(2.0, 0.7)->grayPixels();
  const auto at = [&](int x) { return static_cast<unsigned char>(sharp[5 * 40 + x]); };
  EXPECT_LT(at(19), 80) << "the dark side darkens next to the edge";
  EXPECT_GT(at(20), 180) << "the light side lightens next to the edge";
  // Columns 2 and 37 are 18 columns from the other shade, beyond the blur's reach, so blur and
  // picture are equal there and cancel out.
  EXPECT_EQ(at(2), 80);
  EXPECT_EQ(at(37), 180);
}

}  // namespace
}  // namespace quorvel
