#pragma once
// The picture file formats `Image` reads and writes, each on its own small library
// (libjpeg-turbo, libpng, libwebp, libtiff) or on its own reader (BMP), so the app
// loads none of the many format libraries a general codec module pulls in.
//
//   std::optional<DecodedPicture> picture = decodePicture(bytes);  // none for no picture
//   std::optional<std::string> jpeg = encodeJpeg({pixels, width, height, stride}, 90);

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::codecs {

// Eight-bit pixels row by row from the top: blue, green, red and, when `hasAlpha`,
// straight (not premultiplied) alpha.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<unsigned char> pixels;
  // The EXIF orientation (1 to 8) that turns the picture upright; 1 is upright already.
  int exifOrientation = 1;
};

// Eight-bit blue, green and red pixels, `stride` bytes from one row to the next.
struct BgrPixels {
  const unsigned char* data = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
};

// JPEG, PNG, WebP, BMP or TIFF, told apart by their first bytes; none for other bytes
// and for damaged files.
std::optional<DecodedPicture> decodePicture(std::string_view bytes);

std::optional<DecodedPicture> decodeJpeg(std::string_view bytes);
std::optional<DecodedPicture> decodePng(std::string_view bytes);
std::optional<DecodedPicture> decodeWebp(std::string_view bytes);
std::optional<DecodedPicture> decodeBmp(std::string_view bytes);
std::optional<DecodedPicture> decodeTiff(std::string_view bytes);

// Baseline JPEG at `quality` from 0 to 100, chroma halved both ways.
std::optional<std::string> encodeJpeg(BgrPixels picture, int quality);
// PNG tuned for speed: the pictures it writes are shown once, not archived.
std::optional<std::string> encodePng(BgrPixels picture);

// The largest picture read: a 48-megapixel photo, not the 8000 × 8000 or 32768 × 32768
// that a forged header of a few hundred bytes claims (and would have allocated).
constexpr long long maximumPicturePixels = 50'000'000;
// The longer side at most this many times the shorter: a 1 × 4000 strip is no photo, and
// no screen can show or send it.
constexpr long long maximumPictureAspect = 100;

// Bytes of a buffer of `channels` bytes a pixel for a picture of the header's size; none
// for a size under one pixel, past `maximumPicturePixels` or past `maximumPictureAspect`.
// Decoders ask it before they allocate or decode anything.
std::optional<std::size_t> pixelBufferSize(long long width, long long height, int channels);

}  // namespace quorvel::codecs
