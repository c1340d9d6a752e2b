#include "platform/qr/qr_code.h"

#include <cmath>
#include <memory>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <qrencode.h>

namespace quorvel {

std::optional<QRModules> qrModules(std::string_view message) {
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(message.size()), reinterpret_cast<const unsigned char*>(message.data()), 0, QR_ECLEVEL_M),
      &QRcode_free);
  if (!code) return std::nullopt;
  const int width = code->width;
  QRModules modules{.side = width + 2 * qrQuietZoneModules};
  modules.dark.assign(static_cast<std::size_t>(modules.side) * modules.side, false);
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < width; ++x)
      if (code->data[y * width + x] & 1)
        modules.dark[static_cast<std::size_t>(y + qrQuietZoneModules) * modules.side + x + qrQuietZoneModules] = true;
  return modules;
}

ImageRef drawQRCode(std::string_view message, double wantedSide) {
  const std::optional<QRModules> modules = qrModules(message);
  if (!modules) return nullptr;
  const int scale = std::max(1, static_cast<int>(std::floor(wantedSide / modules->side)));
  const int side = modules->side * scale;
  std::string pixels(static_cast<std::size_t>(side) * side, static_cast<char>(0xFF));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (modules->dark[static_cast<std::size_t>(y / scale) * modules->side + x / scale])
        pixels[static_cast<std::size_t>(y) * side + x] = 0;
  return Image::fromGrayPixels(side, side, pixels);
}

std::vector<std::string> readQRCodes(const Image& image) {
  const std::string gray = image.grayPixels();
  const ZXing::ImageView view(reinterpret_cast<const std::uint8_t*>(gray.data()), image.width(), image.height(),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  std::vector<std::string> texts;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
    if (result.isValid()) texts.push_back(result.text());
  return texts;
}

}  // namespace quorvel
