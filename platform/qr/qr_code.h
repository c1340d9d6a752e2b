#pragma once
// QR codes: drawn with libqrencode (error correction M, dark modules on white, a
// quiet zone of 4 modules on every side, each module a whole number of pixels) and
// read with zxing from any picture, so a drawn code reads back to its text; the other
// barcodes zxing knows are read the same way.
//
//   ImageRef code = drawQRCode("quorvel://friend/ABCDE23456", 640);
//   std::vector<std::string> texts = readQRCodes(*photo);
//   std::vector<Barcode> codes = readBarcodes(*cardBack);

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image.h"

namespace quorvel {

// The quiet zone around the code, in modules, on each side.
inline constexpr int qrQuietZoneModules = 4;

// The module matrix of `message` (its bytes, correction level M), quiet zone included:
// `side` × `side` entries, row by row, true for a dark module. None when the message
// does not fit in a QR code.
struct QRModules {
  int side = 0;
  std::vector<bool> dark{};
};
std::optional<QRModules> qrModules(std::string_view message);

// The code of `message` with each module max(1, floor(wanted / module count)) pixels
// wide, so it is at most `wantedSide` pixels wide unless its modules alone are wider;
// null when the message does not fit.
ImageRef drawQRCode(std::string_view message, double wantedSide);

// The texts of the QR codes zxing finds in `image`, in its order; empty when there are none.
std::vector<std::string> readQRCodes(const quorvel::Image& image);

enum class BarcodeSymbology {
  aztec,
  codabar,
  code39,
  code93,
  code128,
  dataMatrix,
  ean8,
  ean13,
  itf,
  pdf417,
  qr,
  upce,
};

struct Barcode {
  std::string payload;
  BarcodeSymbology symbology = BarcodeSymbology::qr;

  friend bool operator==(const Barcode&, const Barcode&) = default;
};

// Every barcode of every symbology zxing finds in `image`, in its order.
std::vector<Barcode> readBarcodes(const quorvel::Image& image);

}  // namespace quorvel
