/*
 * Builds uncompressed bitmaps byte by byte, with no encoder involved. Both public functions share
 * the header writer: one adds patterned rows, the other stops there, so its size fields promise
 * pixels that don't follow. Header and rows compute the padded row size separately, and the two
 * formulas must agree.
 */
#include "platform/image/test_bitmap.h"

#include <cstdint>

namespace quorvel::testing {

namespace {

void putLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int index = 0; index < size; ++index) bytes.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
}

// The file and info headers of an uncompressed 24-bit bitmap of that size.
std::string bitmapHeaders(int width, int height) {
  // Rounds a row up to a multiple of four bytes: width 5 needs 15 and takes 16.
  const auto rowSize = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  // Unsigned on purpose of range: 32768 × 32768 gives 98304 × 32768 = 3221225472, which fits 32
  // unsigned bits but not a signed int.
  const auto pixelBytes = rowSize * static_cast<std::uint32_t>(height);
  std::string bytes = "BM";
  putLittleEndian(bytes, 54 + pixelBytes, 4);
  putLittleEndian(bytes, 0, 4);
  putLittleEndian(bytes, 54, 4);  // offset of the pixels
  putLittleEndian(bytes, 40, 4);  // size of the info header
  putLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
  putLittleEndian(bytes, static_cast<std::uint32_t>(height), 4);
  putLittleEndian(bytes, 1, 2);   // planes
  putLittleEndian(bytes, 24, 2);  // bits per pixel
  putLittleEndian(bytes, 0, 4);   // no compression
  putLittleEndian(bytes, pixelBytes, 4);
  putLittleEndian(bytes, 2835, 4);
  putLittleEndian(bytes, 2835, 4);
  putLittleEndian(bytes, 0, 4);
  putLittleEndian(bytes, 0, 4);
  return bytes;
}

}  // namespace

std::string patternBitmap(int width, int height) {
  const int rowSize = (width * 3 + 3) / 4 * 4;
  std::string bytes = bitmapHeaders(width, height);
  bytes.reserve(bytes.size() + static_cast<std::size_t>(rowSize) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bytes.push_back(static_cast<char>((x * 37 + y * 11) & 0xFF));
      bytes.push_back(static_cast<char>((x * y * 7) & 0xFF));
      bytes.push_back(static_cast<char>((y * 53 + (x ^ y)) & 0xFF));
    }
    // Adds zero to three bytes, none when the row already fills a multiple of four.
    bytes.append(static_cast<std::size_t>(rowSize - width * 3), '\0');
  }
  return bytes;
}

std::string forgedBitmap(int width, int height) { return bitmapHeaders(width, height); }

}  // namespace quorvel::testing
