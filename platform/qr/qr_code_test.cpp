/*
 * Round trips between drawing and reading: a text becomes a picture or a module matrix, and the
 * readers must give the same text back. The sizes are derived from the matrix that qrModules
 * returns, so the tests hold for whichever QR version the encoder picks. The last test pastes two
 * kinds of barcode onto one sheet to tell readBarcodes from readQRCodes.
 */
#include "platform/qr/qr_code.h"

#include <gtest/gtest.h>

#include "platform/qr/testing/barcode_pictures.h"

namespace quorvel {
namespace {

TEST(QRCodeTest, ADrawnCodeReadsBackToItsText) {
  for (const std::string message :
       {"quorvel://friend/ABCDE23456", "quorvel://friend/abcde23456", "https://quorvel.app/beta?x=1&y=\u00E9"}) {
    const ImageRef code = drawQRCode(message, 640);
    ASSERT_TRUE(code) << message;
    EXPECT_EQ(readQRCodes(*code), std::vector<std::string>{message});
  }
}

// Scaling uses whole pixels per module, so the picture may come out narrower than asked. With a
// matrix side of 37, 640 / 37 gives 17 pixels per module and a width of 17 * 37 = 629.
TEST(QRCodeTest, ModulesAreScaledByTheLargestWholeFactorThatFits) {
  const std::string link = "quorvel://friend/ABCDE23456";
  const std::optional<QRModules> modules = qrModules(link);
  ASSERT_TRUE(modules);
  // A QR code of some version (21 + 4 per version modules), and the quiet zone on both sides.
  const int codeModules = modules->side - 2 * qrQuietZoneModules;
  EXPECT_GE(codeModules, 21);
  EXPECT_EQ((codeModules - 21) % 4, 0);
  EXPECT_FALSE(modules->dark.front());
  // Row 4, column 4 is the first module inside the quiet zone: the outer corner of a finder
  // pattern, which is dark in every QR code.
  EXPECT_TRUE(modules->dark[static_cast<std::size_t>(qrQuietZoneModules) * modules->side + qrQuietZoneModules]);
  EXPECT_EQ(drawQRCode(link, 640)->width(), 640 / modules->side * modules->side);
  EXPECT_EQ(drawQRCode(link, 640)->height(), drawQRCode(link, 640)->width());
  // A side smaller than the code keeps one pixel per module.
  EXPECT_EQ(drawQRCode(link, 10)->width(), modules->side);
}

TEST(QRCodeTest, DarkModulesOnWhite) {
  const ImageRef code = drawQRCode("x", 100);
  const std::string gray = code->grayPixels();
  EXPECT_EQ(static_cast<unsigned char>(gray.front()), 0xFF);
  EXPECT_NE(gray.find('\0'), std::string::npos);
  for (const char pixel : gray) EXPECT_TRUE(pixel == '\0' || pixel == static_cast<char>(0xFF));
}

TEST(QRCodeTest, TooLongAMessageGivesNothingAndAPictureWithoutACodeReadsNothing) {
  // Even the largest QR code holds only 4296 letters and digits, so 8000 cannot fit.
  EXPECT_FALSE(drawQRCode(std::string(8000, 'A'), 640));
  EXPECT_FALSE(qrModules(std::string(8000, 'A')));
  const ImageRef blank = Image::fromGrayPixels(64, 64, std::string(64 * 64, static_cast<char>(0xFF)));
  EXPECT_TRUE(readQRCodes(*blank).empty());
}

TEST(QRCodeTest, BarcodesOfEverySymbologyAreReadWithTheirKind) {
  const ImageRef linear = testing::drawCode128("12345678901", 400, 80);
  const ImageRef matrix = drawQRCode("ID:87654321", 120);
  ASSERT_TRUE(linear && matrix);
  // Both on one white sheet, the QR code beneath the bars.
  const int width = 420, height = 80 + 20 + matrix->height();
  std::string sheet(static_cast<std::size_t>(width) * height, static_cast<char>(0xFF));
  // Copies row by row with no bounds check, so the sheet must contain the whole picture at the
  // given offset. The QR code starts at row 100, below the 80 rows of bars and a gap of 20.
  const auto place = [&](const Image& code, int left, int top) {
    const std::string grey = code.grayPixels();
    for (int y = 0; y < code.height(); ++y)
      for (int x = 0; x < code.width(); ++x)
        sheet[static_cast<std::size_t>(top + y) * width + left + x] =
            grey[static_cast<std::size_t>(y) * code.width() + x];
  };
  place(*linear, 0, 0);
  place(*matrix, 10, 100);
  std::vector<Barcode> found = readBarcodes(*Image::fromGrayPixels(width, height, sheet));
  // Sorting by payload frees the comparison from the order in which zxing reports its finds; the
  // digits sort before "ID".
  std::sort(found.begin(), found.end(), [](const Barcode& a, const Barcode& b) { return a.payload < b.payload; });
  EXPECT_EQ(found,
            (std::vector<Barcode>{{"12345678901", BarcodeSymbology::code128}, {"ID:87654321", BarcodeSymbology::qr}}));
  EXPECT_EQ(readQRCodes(*Image::fromGrayPixels(width, height, sheet)), std::vector<std::string>{"ID:87654321"});
  EXPECT_TRUE(readBarcodes(*Image::fromGrayPixels(64, 64, std::string(64 * 64, static_cast<char>(0xFF)))).empty());
}

}  // namespace
}  // namespace quorvel
