/*
 * Chooses a decoder by the signature the bytes start with, and holds the size check that decoders
 * make before allocating.
 */
#include "platform/image/picture_codecs.h"

namespace quorvel::codecs {

std::optional<DecodedPicture> decodePicture(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) return decodeJpeg(bytes);
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return decodePng(bytes);
  // The four bytes between the two tags hold a length and are not compared.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return decodeWebp(bytes);
  if (bytes.starts_with("BM")) return decodeBmp(bytes);
  if (bytes.starts_with(std::string_view("II\x2A\0", 4)) || bytes.starts_with(std::string_view("MM\0\x2A", 4)))
    return decodeTiff(bytes);
  return std::nullopt;
}

std::optional<std::size_t> pixelBufferSize(long long width, long long height, int channels) {
  // Dividing avoids an overflowing product: at height 8000 the width may reach 6250.
  if (width < 1 || height < 1 || width > maximumPicturePixels / height) return std::nullopt;
  if (width > height * maximumPictureAspect || height > width * maximumPictureAspect) return std::nullopt;
  return static_cast<std::size_t>(width * height * channels);
}

}  // namespace quorvel::codecs
