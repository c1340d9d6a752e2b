/*
 * Draws QR codes with qrencode and finds barcodes in images with ZXing. For drawing, `qrModules`
 * makes a grid of dark and light modules with a margin, which `drawQRCode` enlarges to grey
 * pixels. For reading, `readQRCodes` and `readBarcodes` choose the formats and share `validCodes`,
 * which scans the image's grey pixels.
 */
#include "platform/qr/qr_code.h"

#include <cmath>
#include <memory>

// Has to stand before the ZXing headers: it makes `Result::text()` give the UTF-8 `std::string`
// that the readers return.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <qrencode.h>

namespace quorvel {

std::optional<QRModules> qrModules(std::string_view message) {
  // Version 0 lets qrencode pick the smallest symbol that fits. It returns null when it cannot
  // encode the message, such as one too long for any symbol.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(message.size()), reinterpret_cast<const unsigned char*>(message.data()), 0,
                        QR_ECLEVEL_M),
      &QRcode_free);
  if (!code) return std::nullopt;
  const int width = code->width;
  // The quiet zone lies on both sides: a symbol 21 modules wide with a margin of, say, 4 would
  // give a side of 29.
  QRModules modules{.side = width + 2 * qrQuietZoneModules};
  modules.dark.assign(static_cast<std::size_t>(modules.side) * modules.side, false);
  // Only the lowest bit of a qrencode byte tells dark from light; the others describe the module's
  // role and must be masked off.
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < width; ++x)
      if (code->data[y * width + x] & 1)
        modules.dark[static_cast<std::size_t>(y + qrQuietZoneModules) * modules.side + x + qrQuietZoneModules] = true;
  return modules;
}

ImageRef drawQRCode(std::string_view message, double wantedSide) {
  const std::optional<QRModules> modules = qrModules(message);
  if (!modules) return nullptr;
  // Whole pixels keep all modules the same size, so the image rarely matches `wantedSide`: 29
  // modules in 100 give a scale of 3 and 87 pixels. The minimum of 1 means a smaller wish is
  // exceeded: 20 still gives 29 pixels.
  const int scale = std::max(1, static_cast<int>(std::floor(wantedSide / modules->side)));
  const int side = modules->side * scale;
  std::string pixels(static_cast<std::size_t>(side) * side, static_cast<char>(0xFF));
  // Dividing a pixel's position by the scale finds its module: at scale 3, pixels 0 to 2 belong to
  // module 0.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (modules->dark[static_cast<std::size_t>(y / scale) * modules->side + x / scale])
        pixels[static_cast<std::size_t>(y) * side + x] = 0;
  return Image::fromGrayPixels(side, side, pixels);
}

namespace {

std::vector<ZXing::Result> validCodes(const Image& image, ZXing::BarcodeFormats formats) {
  const std::string gray = image.grayPixels();
  // The view only points into `gray`, which must live until the scan is done.
  const ZXing::ImageView view(reinterpret_cast<const std::uint8_t*>(gray.data()), image.width(), image.height(),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(formats);
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  // zxing 1.4 asserts when it merges a linear code read on many rows with the same code
  // read again in the downscaled copy; the full-size picture finds them all.
  hints.setTryDownscale(false);
  std::vector<ZXing::Result> found;
  for (ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
    if (result.isValid()) found.push_back(std::move(result));
  return found;
}

std::optional<BarcodeSymbology> symbologyOf(ZXing::BarcodeFormat format) {
  using ZXing::BarcodeFormat;
  switch (format) {
    case BarcodeFormat::Aztec: return BarcodeSymbology::aztec;
    case BarcodeFormat::Codabar: return BarcodeSymbology::codabar;
    case BarcodeFormat::Code39: return BarcodeSymbology::code39;
    case BarcodeFormat::Code93: return BarcodeSymbology::code93;
    case BarcodeFormat::Code128: return BarcodeSymbology::code128;
    case BarcodeFormat::DataMatrix: return BarcodeSymbology::dataMatrix;
    case BarcodeFormat::EAN8: return BarcodeSymbology::ean8;
    case BarcodeFormat::EAN13: return BarcodeSymbology::ean13;
    case BarcodeFormat::ITF: return BarcodeSymbology::itf;
    case BarcodeFormat::PDF417: return BarcodeSymbology::pdf417;
    case BarcodeFormat::QRCode: return BarcodeSymbology::qr;
    case BarcodeFormat::UPCE: return BarcodeSymbology::upce;
    // A format with no case here is silently left out by `readBarcodes`, so a format added to its
    // list needs a case above as well.
    default: return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> readQRCodes(const Image& image) {
  std::vector<std::string> texts;
  for (const ZXing::Result& result : validCodes(image, ZXing::BarcodeFormat::QRCode)) texts.push_back(result.text());
  return texts;
}

std::vector<Barcode> readBarcodes(const Image& image) {
  std::vector<Barcode> codes;
  using ZXing::BarcodeFormat;
  // The symbologies the platform reports; zxing's DataBar readers are left out.
  const ZXing::BarcodeFormats reported = BarcodeFormat::Aztec | BarcodeFormat::Codabar | BarcodeFormat::Code39 |
                                         BarcodeFormat::Code93 | BarcodeFormat::Code128 | BarcodeFormat::DataMatrix |
                                         BarcodeFormat::EAN8 | BarcodeFormat::EAN13 | BarcodeFormat::ITF |
                                         BarcodeFormat::PDF417 | BarcodeFormat::QRCode | BarcodeFormat::UPCE;
  for (const ZXing::Result& result : validCodes(image, reported)) {
    if (const std::optional<BarcodeSymbology> symbology = symbologyOf(result.format()))
      codes.push_back({.payload = result.text(), .symbology = *symbology});
  }
  return codes;
}

}  // namespace quorvel
