// The picture formats a person may choose, each read through `Image::decode`: pictures
// written here with the format's own library (or by hand, for bitmaps), compared pixel
// for pixel where the format is lossless.

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/image/image.h"
#include "platform/image/test_bitmap.h"

namespace quorvel {
namespace {

// Three channels a pixel, red, green, blue: every pixel of a 5 × 3 picture different.
std::string numberedRgb(int width = 5, int height = 3) {
  // The pixel at x = 4, y = 2 becomes 200, 180, 6. From x = 6 or y = 3 on, the products pass 255
  // and wrap in the cast, so larger pictures may repeat values.
  std::string rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rgb += {static_cast<char>(50 * x), static_cast<char>(90 * y), static_cast<char>(x + y)};
  return rgb;
}

// Puts an alpha byte of 255 after each three bytes, so the 45 bytes of a 5 × 3 picture become 60.
// The length must be a multiple of three, or the last alpha byte lands in a colour's place.
std::string opaque(const std::string& rgb) {
  std::string rgba;
  for (std::size_t at = 0; at < rgb.size(); at += 3) rgba += rgb.substr(at, 3) + '\xFF';
  return rgba;
}

std::string losslessWebp(const std::string& rgb, int width, int height) {
  uint8_t* output = nullptr;
  const std::size_t size =
      WebPEncodeLosslessRGB(reinterpret_cast<const uint8_t*>(rgb.data()), width, height, width * 3, &output);
  // The library allocates `output`, so the bytes are copied into the string before WebPFree
  // releases them.
  std::string bytes(reinterpret_cast<const char*>(output), size);
  WebPFree(output);
  return bytes;
}

// The picture takes a detour through a temporary file, as TIFFOpen wants a path. The process id in
// the name keeps test programs that run side by side apart; calls within one process reuse the
// name, which works because each removes its file before it returns.
std::string tiffOf(const std::string& rgb, int width, int height) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quorvel-picture-" + std::to_string(::getpid()) + ".tiff");
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  for (int row = 0; row < height; ++row)
    TIFFWriteScanline(tiff, const_cast<char*>(rgb.data()) + static_cast<std::size_t>(row) * width * 3, row, 0);
  // Closing writes out the directory and whatever is still buffered, so the file is complete only
  // from here on and must not be read earlier.
  TIFFClose(tiff);
  std::ostringstream bytes;
  // The input stream is a temporary that closes at the end of this statement, before the file is
  // removed.
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

TEST(PictureFormatsTest, LosslessFormatsKeepEveryPixel) {
  const std::string rgb = numberedRgb();
  const ImageRef source = Image::fromRgbaPixels(5, 3, opaque(rgb));
  struct Case {
    const char* format;
    std::string bytes;
  };
  // The PNG comes from the image class's own encoder, so that case is a round trip; the other two
  // are written by libwebp and libtiff directly. All three must give the same 60 bytes.
  for (const Case& c :
       {Case{"PNG", *source->pngData()}, Case{"WebP", losslessWebp(rgb, 5, 3)}, Case{"TIFF", tiffOf(rgb, 5, 3)}}) {
    SCOPED_TRACE(c.format);
    const ImageRef decoded = Image::decode(c.bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->rgbaPixels(), opaque(rgb));
    // Damaged files of each format give no image.
    EXPECT_EQ(Image::decode(c.bytes.substr(0, c.bytes.size() / 2)), nullptr);
  }
}

// A JPEG with an EXIF block whose first directory holds only the orientation.
std::string withExifOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
  // A 16-bit value in the chosen byte order: 0x0112 becomes 01 12 when big-endian and 12 01 when
  // little-endian.
  const auto two = [bigEndian](int value) {
    return bigEndian ? std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}
                     : std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  };
  // An eight-byte header points at offset 8, where the directory follows at once with its single
  // entry. The orientation takes two bytes of a four-byte value field, so `two(0)` fills the rest,
  // and four zero bytes say that no directory follows. The literals need explicit lengths because
  // they contain zero bytes, at which a plain C string would end.
  const std::string tiff = (bigEndian ? std::string("MM\0\x2A\0\0\0\x08", 8) : std::string("II\x2A\0\x08\0\0\0", 8)) +
                           two(1) + two(0x0112) + two(3) +
                           (bigEndian ? std::string("\0\0\0\1", 4) : std::string("\1\0\0\0", 4)) + two(orientation) +
                           two(0) + std::string(4, '\0');
  const std::string app1 = std::string("Exif\0\0", 6) + tiff;
  // A JPEG segment's length counts its own two bytes but not the marker: 6 bytes of prefix and 26
  // of TIFF make 32, so 34 is written.
  const auto length = static_cast<int>(app1.size() + 2);
  // The first two bytes are the start-of-image marker, which has to stay in front; the new segment
  // goes between it and the rest of the file.
  return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + app1 +
         jpeg.substr(2);
}

TEST(PictureFormatsTest, AJpegIsTurnedUprightByItsExifOrientation) {
  // Black on the left half, white on the right: which edge ends up dark tells the turn.
  std::string grey;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) grey += static_cast<char>(x < 16 ? 0 : 255);
  // JPEG loses detail, so the checks below ask for nearly black and nearly white instead of exact
  // values.
  const std::string jpeg = *Image::fromGrayPixels(32, 16, grey)->jpegData(0.95);
  struct Case {
    int orientation;
    int width, height;
    int darkX, darkY;  // a pixel that must be dark
  };
  // Orientation 1 leaves the dark half on the left, while 2 (mirrored) and 3 (half a turn) both
  // bring it to the right. 6 and 8 are quarter turns: the sides swap to 16 × 32, with the dark
  // half at the top for 6 and at the bottom for 8.
  for (const bool bigEndian : {false, true}) {
    for (const Case& c : {Case{1, 32, 16, 2, 8}, Case{2, 32, 16, 29, 8}, Case{3, 32, 16, 29, 8}, Case{6, 16, 32, 8, 2},
                          Case{8, 16, 32, 8, 29}}) {
      SCOPED_TRACE(std::to_string(c.orientation) + (bigEndian ? " big-endian" : " little-endian"));
      const ImageRef decoded = Image::decode(withExifOrientation(jpeg, c.orientation, bigEndian));
      ASSERT_NE(decoded, nullptr);
      // The sizes are asserted, not just expected, because the pixel index below uses `c.width` as
      // the row length and would go astray in a picture of another shape.
      ASSERT_EQ(decoded->width(), c.width);
      ASSERT_EQ(decoded->height(), c.height);
      const std::string pixels = decoded->grayPixels();
      // Plain char may be signed, in which case white would read as -1, hence the cast. Counting
      // the same index from the end gives the point opposite: for x = 2, y = 8 in 32 × 16 the
      // index is 258, and 511 - 258 = 253 is x = 29, y = 7, in the white half.
      EXPECT_LT(static_cast<unsigned char>(pixels[static_cast<std::size_t>(c.darkY) * c.width + c.darkX]), 40);
      EXPECT_GT(static_cast<unsigned char>(
                    pixels[pixels.size() - 1 - (static_cast<std::size_t>(c.darkY) * c.width + c.darkX)]),
                215);
    }
  }
}

// Appends the lowest byte first: 54 in four bytes is 36 00 00 00 in hexadecimal. `size` must not
// exceed four, since a 32-bit value cannot be shifted by 32 bits or more.
void putLittle(std::string& bytes, std::uint32_t value, int size) {
  for (int index = 0; index < size; ++index) bytes += static_cast<char>((value >> (8 * index)) & 0xFF);
}

// A bitmap of a plain info header, `extra` (masks, palette) and the pixel bytes.
std::string bitmap(int width, int height, int bits, std::uint32_t compression, const std::string& extra,
                   const std::string& pixels) {
  // The two headers take 14 + 40 = 54 bytes, so pixels start at 54 plus `extra`, at 70 with a
  // 16-byte palette. The size fields follow from the bytes handed in, not from `width` and
  // `height`, which lets a test claim a picture that the pixels don't fill.
  std::string bytes = "BM";
  putLittle(bytes, static_cast<std::uint32_t>(54 + extra.size() + pixels.size()), 4);
  putLittle(bytes, 0, 4);
  putLittle(bytes, static_cast<std::uint32_t>(54 + extra.size()), 4);
  putLittle(bytes, 40, 4);
  putLittle(bytes, static_cast<std::uint32_t>(width), 4);
  // A negative height marks rows stored from the top; the cast turns -2 into 0xFFFFFFFE, the same
  // bits as the signed field.
  putLittle(bytes, static_cast<std::uint32_t>(height), 4);
  putLittle(bytes, 1, 2);
  putLittle(bytes, static_cast<std::uint32_t>(bits), 2);
  putLittle(bytes, compression, 4);
  putLittle(bytes, static_cast<std::uint32_t>(pixels.size()), 4);
  putLittle(bytes, 2835, 4);
  putLittle(bytes, 2835, 4);
  // Both colour counts stay zero even with a palette in `extra`, so only the pixel offset shows
  // where the palette ends.
  putLittle(bytes, 0, 4);
  putLittle(bytes, 0, 4);
  return bytes + extra + pixels;
}

TEST(PictureFormatsTest, BitmapsOfEachDepthAndCodingAreRead) {
  // Red, green / blue, white, two pixels a row, top row first.
  const std::string expected("\xFF\0\0\xFF\0\xFF\0\xFF\0\0\xFF\xFF\xFF\xFF\xFF\xFF", 16);
  // Entries of blue, green, red and a spare byte: red, green, blue, white.
  const std::string palette("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0\xFF\xFF\xFF\0", 16);
  std::string masks565;
  for (const std::uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) putLittle(masks565, mask, 4);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Every case describes the same four pixels. In the 4-bit one, 0x23 packs entries 2 and 3, blue
  // and white, into the bottom row's first byte. The runs are pairs of count and entry: one of 2,
  // one of 3, then 0 0 ends the row; one of 0, one of 1, then 0 1 ends the bitmap.
  for (const Case& c : {
           // Rows from the bottom, each padded to four bytes.
           Case{"24 bits", bitmap(2, 2, 24, 0, "", std::string("\xFF\0\0\xFF\xFF\xFF\0\0\0\0\xFF\0\xFF\0\0\0", 16))},
           Case{"32 bits from the top",
                bitmap(2, -2, 32, 0, "", std::string("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0\xFF\xFF\xFF\0", 16))},
           Case{"8-bit palette", bitmap(2, 2, 8, 0, palette, std::string("\x02\x03\0\0\0\x01\0\0", 8))},
           Case{"4-bit palette", bitmap(2, 2, 4, 0, palette, std::string("\x23\0\0\0\x01\0\0\0", 8))},
           Case{"8-bit runs", bitmap(2, 2, 8, 1, palette, std::string("\x01\x02\x01\x03\0\0\x01\0\x01\x01\0\x01", 12))},
       }) {
    SCOPED_TRACE(c.name);
    const ImageRef decoded = Image::decode(c.bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->rgbaPixels(), expected);
  }
  // Channels of five and six bits keep their bits: full is 248 and 252, as the
  // format's readers show it.
  const ImageRef masked = Image::decode(bitmap(2, 2, 16, 3, masks565, std::string("\x1F\0\xFF\xFF\0\xF8\xE0\x07", 8)));
  ASSERT_NE(masked, nullptr);
  // Red 0xF800 holds 31 in five bits, and 31 shifted left by three is 248; green 0x07E0 holds 63
  // in six bits, and 63 shifted left by two is 252.
  EXPECT_EQ(masked->rgbaPixels(), std::string("\xF8\0\0\xFF\0\xFC\0\xFF\0\0\xF8\xFF\xF8\xFC\xF8\xFF", 16));
  // Without masks, sixteen bits are read as five per channel: 0x7FFF has 31 in each, shown as 248.
  // The pixel takes two bytes, so two zero bytes pad its row to four.
  std::string white555;
  putLittle(white555, 0x7FFF, 2);
  const ImageRef five = Image::decode(bitmap(1, 1, 16, 0, "", white555 + std::string(2, '\0')));
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->rgbaPixels(), std::string("\xF8\xF8\xF8\xFF", 4));
}

// A small real JPEG whose frame header claims `width` × `height`: a few hundred bytes.
std::string jpegClaiming(int width, int height) {
  std::string jpeg = *Image::fromGrayPixels(16, 16, std::string(256, '\x80'))->jpegData(0.9);
  // FF C0 marks a baseline frame header, so this relies on the encoder writing a baseline JPEG.
  // After the marker come two bytes of length and one of precision, which puts the height at 5 and
  // the width at 7, high byte first: 8000 is 1F 40.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// A small real lossless WebP whose header claims `width` × `height` (at most 16384 each).
std::string webpClaiming(int width, int height) {
  std::string webp = losslessWebp(numberedRgb(), 5, 3);
  // The chunk's name and its length take four bytes each, and a signature byte follows, which is
  // why the size starts at `header + 1`.
  const std::size_t header = webp.find("VP8L") + 8;
  // Each side is stored less one in 14 bits, width lowest. 16384 becomes 16383 and sets all 14, so
  // a larger side would spill over.
  const std::uint32_t size = static_cast<std::uint32_t>(width - 1) | static_cast<std::uint32_t>(height - 1) << 14;
  for (int byte = 0; byte < 3; ++byte) webp[header + 1 + byte] = static_cast<char>(size >> (8 * byte));
  // The 28 bits end halfway through this byte; its upper four bits belong to other header fields
  // and are kept.
  webp[header + 4] = static_cast<char>((webp[header + 4] & ~0x0F) | (size >> 24 & 0x0F));
  return webp;
}

TEST(PictureFormatsTest, HeadersThatClaimAHugePictureAreRefusedBeforeAnyPixelIsMade) {
  const std::string eightThousand = jpegClaiming(8000, 8000);
  EXPECT_LT(eightThousand.size(), 1000u);
  EXPECT_EQ(Image::decode(eightThousand), nullptr) << "64 megapixels, 192 MB of pixels";
  EXPECT_EQ(Image::decode(webpClaiming(16384, 16384)), nullptr) << "268 megapixels";
  // Only the 54 bytes of headers exist here, for a claim of about 3.2 GB of pixels.
  EXPECT_EQ(Image::decode(bitmap(32768, 32768, 24, 0, "", "")), nullptr);
}

TEST(PictureFormatsTest, ALargeJpegIsReadScaledDownSoItsPixelsStayBounded) {
  // The compressed data still covers just 16 × 16 pixels, so only the sizes are checked, not what
  // the picture shows.
  const ImageRef claimed = Image::decode(jpegClaiming(7000, 7000));
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(claimed->width(), 3500) << "read at half its size: 37 MB of pixels, not 147 MB";
  EXPECT_EQ(claimed->height(), 3500);
  const ImageRef photo = Image::decode(jpegClaiming(4000, 3000));
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), 4000) << "a 12-megapixel photo is read whole";
}

TEST(PictureFormatsTest, AStripOfOnePixelIsNoPictureButANarrowOneIs) {
  struct Case {
    int width;
    int height;
    bool read;
  };
  // The border lies at a longer side of a hundred times the shorter: 4000 / 40 is 100 and is read,
  // 4000 / 39 is over 102 and is not. A single pixel is read, so it is the shape that counts and
  // not the small side.
  for (const Case& each : {Case{1, 4000, false}, Case{4000, 1, false}, Case{39, 4000, false}, Case{40, 4000, true},
                           Case{4000, 40, true}, Case{1, 1, true}}) {
    // Encoding has to succeed for strips too; it is decoding that turns them down.
    const std::string png =
        *Image::fromGrayPixels(each.width, each.height, std::string(std::size_t(each.width) * each.height, 'a'))
             ->pngData();
    EXPECT_EQ(Image::decode(png) != nullptr, each.read) << each.width << " x " << each.height;
  }
}

TEST(PictureFormatsTest, BitmapsThatClaimMoreThanTheyHoldGiveNoImage) {
  const std::string whole = testing::patternBitmap(20, 10);
  EXPECT_NE(Image::decode(whole), nullptr);
  // The whole file is 54 + 10 × 60 = 654 bytes, and a single missing byte is enough for a refusal.
  // The next cut, at 40 bytes, ends inside the headers.
  EXPECT_EQ(Image::decode(whole.substr(0, whole.size() - 1)), nullptr);
  EXPECT_EQ(Image::decode(whole.substr(0, 40)), nullptr);
  // 70000 × 70000 is 4.9 billion pixels, more than 32 bits can count, so a size worked out in 32
  // bits would wrap to a smaller one.
  EXPECT_EQ(Image::decode(bitmap(70000, 70000, 24, 0, "", "")), nullptr);
  EXPECT_EQ(Image::decode(bitmap(2, 2, 2, 0, "", std::string(8, '\0'))), nullptr);  // no such depth
}

}  // namespace
}  // namespace quorvel
