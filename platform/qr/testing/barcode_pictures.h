#pragma once
// Barcodes drawn for tests of the readers, with zxing's own writer.

#include <string>

#include "platform/qr/qr_code.h"

namespace quorvel::testing {

// A Code 128 of `payload`, `width` × `height` pixels, black bars on white with a quiet zone.
ImageRef drawCode128(const std::string& payload, int width, int height);

}  // namespace quorvel::testing
