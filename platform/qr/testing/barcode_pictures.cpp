/*
 * Renders zxing's bit matrix as an 8-bit gray picture, one byte per pixel, for the reader tests.
 */
#include "platform/qr/testing/barcode_pictures.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace quorvel::testing {

ImageRef drawCode128(const std::string& payload, int width, int height) {
  const ZXing::BitMatrix bars =
      ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(20).encode(payload, width, height);
  // The buffer is sized from the matrix zxing returned rather than from the requested size, and
  // starts white so that only set bits need writing.
  std::string grey(static_cast<std::size_t>(bars.width()) * bars.height(), static_cast<char>(0xFF));
  for (int y = 0; y < bars.height(); ++y)
    for (int x = 0; x < bars.width(); ++x)
      if (bars.get(x, y)) grey[static_cast<std::size_t>(y) * bars.width() + x] = 0;
  return Image::fromGrayPixels(bars.width(), bars.height(), grey);
}

}  // namespace quorvel::testing
