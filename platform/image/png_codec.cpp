// PNG on libpng, which reports a fatal error by jumping back to the point set in its
// own state; the work after that point lives in its own function, as with JPEG.

#include <csetjmp>
#include <cstring>

#include <png.h>
#include <zlib.h>

#include "platform/image/picture_codecs.h"

namespace quorvel::codecs {

namespace {

struct PngSource {
  std::string_view bytes;
  std::size_t offset = 8;  // after the signature, which was checked before
};

void readFromBytes(png_structp png, png_bytep target, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // `offset` never passes the end, since it starts behind a signature already checked and grows
  // only by lengths that pass this test; the subtraction therefore can't wrap. `png_error` doesn't
  // return, so nothing is copied for a short input.
  if (length > source->bytes.size() - source->offset) png_error(png, "truncated");
  std::memcpy(target, source->bytes.data() + source->offset, length);
  source->offset += length;
}

void appendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

void stayQuiet(png_structp, png_const_charp) {}

// libpng requires that its error handler not return. The jump lands at the `setjmp` in `decodePng`
// or `encodePng` with the value 1, which leads into their clean-up branch.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Sixteen-bit samples rounded to eight, as a division by 257 rounds.
void roundTo8Bits(const std::vector<unsigned char>& wide, std::vector<unsigned char>& narrow) {
  narrow.resize(wide.size() / 2);
  for (std::size_t index = 0; index < narrow.size(); ++index) {
    // PNG stores the high byte of a sample first.
    const unsigned sample = unsigned{wide[2 * index]} << 8 | wide[2 * index + 1];
    // Adding 128, half of 257, rounds to the nearest: 32767 gives 127, 32768 gives 128, and 65535
    // gives 255.
    narrow[index] = static_cast<unsigned char>((sample + 128) / 257);
  }
}

// Everything that owns memory is the caller's: a jump back from libpng skips this frame.
bool readPng(png_structp png, png_infop info, PngSource& source, DecodedPicture& picture,
             std::vector<unsigned char>& wide, std::vector<png_bytep>& rowPointers) {
  png_set_read_fn(png, &source, readFromBytes);
  // Tells libpng that the eight signature bytes are already consumed, in step with the starting
  // `offset` of `PngSource`.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  // A transparency chunk counts as alpha too, because the expansion below turns it into a full
  // fourth channel.
  picture.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  const int channels = picture.hasAlpha ? 4 : 3;
  const std::optional<std::size_t> size = pixelBufferSize(width, height, channels);
  // The claimed size is settled before any buffer is made for it.
  if (!size) return false;
  png_set_expand(png);  // palettes, grey under eight bits and transparency keys
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  // Works out the row layout that the transformations lead to, so they all have to be set before
  // this call.
  png_read_update_info(png, info);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  const std::size_t stride = std::size_t{width} * channels * (bitDepth == 16 ? 2 : 1);
  // libpng writes whole rows through bare pointers, so its row size must equal the one the buffer
  // is built with. Five pixels take 15 bytes as 8-bit colour and 40 as 16-bit colour with alpha.
  if (png_get_rowbytes(png, info) != stride) return false;
  std::vector<unsigned char>& rows = bitDepth == 16 ? wide : picture.pixels;
  rows.resize(stride * height);
  rowPointers.resize(height);
  // The pointers are taken only after the resize, which may move the buffer.
  for (png_uint_32 row = 0; row < height; ++row) rowPointers[row] = rows.data() + stride * row;
  png_read_image(png, rowPointers.data());
  // Reads on to the closing chunk, so a file cut off after its pixels fails as well.
  png_read_end(png, nullptr);
  if (bitDepth == 16) roundTo8Bits(wide, picture.pixels);
  return true;
}

void writePng(png_structp png, png_infop info, BgrPixels picture, std::string& encoded) {
  png_set_write_fn(png, &encoded, appendToString, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  // The Sub filter stores differences from the pixel to the left, which makes flat areas runs of
  // zeros. The run-length strategy handles those quickly, and the fastest level gives up some file
  // size for speed.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  png_set_bgr(png);
  for (int row = 0; row < picture.height; ++row)
    png_write_row(png, const_cast<png_bytep>(picture.data + picture.stride * static_cast<std::size_t>(row)));
  png_write_end(png, info);
}

}  // namespace

std::optional<DecodedPicture> decodePng(std::string_view bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, stayQuiet);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  PngSource source{.bytes = bytes};
  // These stand before the `setjmp` so that they outlive a jump back and are released by the
  // ordinary return; declared inside `readPng`, their destructors would be skipped.
  DecodedPicture picture;
  std::vector<unsigned char> wide;
  std::vector<png_bytep> rowPointers;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  const bool read = readPng(png, info, source, picture, wide, rowPointers);
  png_destroy_read_struct(&png, &info, nullptr);
  // A plain refusal by `readPng` arrives here without a jump, after the same clean-up.
  if (!read) return std::nullopt;
  return picture;
}

std::optional<std::string> encodePng(BgrPixels picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, stayQuiet);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  std::string encoded;
  // `setjmp` gives zero at first and one after an error in `writePng`; whatever was already
  // appended to `encoded` is then dropped.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  writePng(png, info, picture, encoded);
  png_destroy_write_struct(&png, &info);
  return encoded;
}

}  // namespace quorvel::codecs
