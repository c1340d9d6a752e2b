// JPEG on libjpeg-turbo. The library reports a fatal error by calling back, so each
// call runs behind a jump point that the callback returns to; the work after the jump
// point lives in its own function that owns no memory (its caller does), so the jump
// skips no destructor.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/image/picture_codecs.h"

namespace quorvel::codecs {

namespace {

struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Damaged but readable data is read as far as it goes, without a word on the console.
void stayQuiet(j_common_ptr) {}

void installErrors(JpegErrors& errors, jpeg_error_mgr*& slot) {
  slot = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  errors.manager.output_message = stayQuiet;
}

unsigned readUnsigned(const unsigned char* at, int size, bool bigEndian) {
  unsigned value = 0;
  for (int index = 0; index < size; ++index)
    value |= unsigned{at[bigEndian ? index : size - 1 - index]} << (8 * (size - 1 - index));
  return value;
}

// The orientation tag of the first EXIF directory; 1 when there is none or it is damaged.
int exifOrientation(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    const unsigned char* exif = marker->data;
    const unsigned length = marker->data_length;
    if (marker->marker != JPEG_APP0 + 1 || length < 14 ||
        std::string_view(reinterpret_cast<const char*>(exif), 6) != std::string_view("Exif\0\0", 6))
      continue;
    const unsigned char* tiff = exif + 6;
    const unsigned size = length - 6;
    const bool bigEndian = tiff[0] == 'M';
    if ((tiff[0] != 'M' && tiff[0] != 'I') || tiff[1] != tiff[0] || readUnsigned(tiff + 2, 2, bigEndian) != 42)
      return 1;
    const unsigned directory = readUnsigned(tiff + 4, 4, bigEndian);
    if (directory > size - 2) return 1;
    const unsigned entries = readUnsigned(tiff + directory, 2, bigEndian);
    for (unsigned entry = 0; entry < entries; ++entry) {
      const unsigned at = directory + 2 + entry * 12;
      if (at > size - 12) return 1;
      if (readUnsigned(tiff + at, 2, bigEndian) != 0x0112) continue;
      const unsigned orientation = readUnsigned(tiff + at + 8, 2, bigEndian);
      return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
    }
    return 1;
  }
  return 1;
}

// A 24-megapixel photo is read whole; larger ones are read scaled down to this or less.
constexpr long long largestDecodedJpegPixels = 24'000'000;

// Adobe's inverted CMYK, as the photo tools that write it mean it.
void cmykToBgr(const unsigned char* cmyk, unsigned char* bgr, int width) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const int k = cmyk[3];
    bgr[0] = static_cast<unsigned char>(k - ((255 - cmyk[2]) * k >> 8));
    bgr[1] = static_cast<unsigned char>(k - ((255 - cmyk[1]) * k >> 8));
    bgr[2] = static_cast<unsigned char>(k - ((255 - cmyk[0]) * k >> 8));
  }
}

bool readJpeg(jpeg_decompress_struct& info, std::string_view bytes, DecodedPicture& picture,
              std::vector<unsigned char>& cmykRow) {
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  if (!pixelBufferSize(info.image_width, info.image_height, 3)) return false;
  // Every use draws the photo far smaller: a larger one is read at a half, a quarter or an
  // eighth of its size, which costs the decoder a fraction of the memory and time.
  info.scale_num = 1;
  info.scale_denom = 1;
  while (info.scale_denom < 8 &&
         static_cast<long long>(info.image_width / info.scale_denom) * (info.image_height / info.scale_denom) >
             largestDecodedJpegPixels)
    info.scale_denom *= 2;
  jpeg_calc_output_dimensions(&info);
  const std::optional<std::size_t> size = pixelBufferSize(info.output_width, info.output_height, 3);
  if (!size) return false;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.pixels.resize(*size);
  if (cmyk) cmykRow.resize(std::size_t{info.output_width} * 4);
  const std::size_t stride = std::size_t{info.output_width} * 3;
  while (info.output_scanline < info.output_height) {
    unsigned char* row = picture.pixels.data() + stride * info.output_scanline;
    JSAMPROW target = cmyk ? cmykRow.data() : row;
    jpeg_read_scanlines(&info, &target, 1);
    if (cmyk) cmykToBgr(cmykRow.data(), row, picture.width);
  }
  picture.exifOrientation = exifOrientation(info);
  jpeg_finish_decompress(&info);
  return true;
}

bool writeJpeg(jpeg_compress_struct& info, BgrPixels picture, int quality, unsigned char*& output,
               unsigned long& size) {
  jpeg_mem_dest(&info, &output, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(picture.data + picture.stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

std::optional<DecodedPicture> decodeJpeg(std::string_view bytes) {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  installErrors(errors, info.err);
  DecodedPicture picture;
  std::vector<unsigned char> cmykRow;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  const bool read = readJpeg(info, bytes, picture, cmykRow);
  jpeg_destroy_decompress(&info);
  if (!read) return std::nullopt;
  return picture;
}

std::optional<std::string> encodeJpeg(BgrPixels picture, int quality) {
  jpeg_compress_struct info{};
  JpegErrors errors;
  installErrors(errors, info.err);
  unsigned char* output = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(output);
    return std::nullopt;
  }
  jpeg_create_compress(&info);
  writeJpeg(info, picture, quality, output, size);
  jpeg_destroy_compress(&info);
  std::optional<std::string> encoded;
  if (output && size > 0) encoded.emplace(reinterpret_cast<const char*>(output), size);
  std::free(output);
  return encoded;
}

}  // namespace quorvel::codecs
