#pragma once
// Test pictures made without the codec under test: an uncompressed 24-bit BMP whose
// pixels vary with their position, so encoders and scalers have detail to work on.

#include <string>

namespace quorvel::testing {

std::string patternBitmap(int width, int height);
// A hostile file: the headers of a `width` × `height` bitmap and not one pixel, as a forged
// header of a few dozen bytes claims a picture of gigabytes.
std::string forgedBitmap(int width, int height);

}  // namespace quorvel::testing
