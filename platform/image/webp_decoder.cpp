/*
 * Decodes a still WebP straight into a buffer of blue, green, red and, where present, alpha. The
 * header gives the size, which is checked before the buffer is made; animations are refused.
 */
#include <webp/decode.h>

#include "platform/image/picture_codecs.h"

namespace quorvel::codecs {

std::optional<DecodedPicture> decodeWebp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK || features.has_animation) return std::nullopt;
  DecodedPicture picture{.width = features.width, .height = features.height, .hasAlpha = features.has_alpha != 0};
  const int channels = picture.hasAlpha ? 4 : 3;
  const std::optional<std::size_t> size = pixelBufferSize(picture.width, picture.height, channels);
  if (!size) return std::nullopt;
  picture.pixels.resize(*size);
  // Rows are packed without padding: five pixels take 15 bytes, or 20 with alpha.
  const int stride = picture.width * channels;
  const uint8_t* decoded = picture.hasAlpha
                               ? WebPDecodeBGRAInto(data, bytes.size(), picture.pixels.data(), *size, stride)
                               : WebPDecodeBGRInto(data, bytes.size(), picture.pixels.data(), *size, stride);
  // Null means damaged data, and the partly filled buffer goes with `picture`.
  if (!decoded) return std::nullopt;
  return picture;
}

}  // namespace quorvel::codecs
