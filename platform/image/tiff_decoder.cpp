// TIFF on libtiff, read from memory through its client callbacks; the first page, in
// colour, its extra channels dropped (TIFF counts as an opaque format here).

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

#include <tiffio.h>

#include "platform/image/picture_codecs.h"

namespace quorvel::codecs {

namespace {

// The position libtiff reads from, shared by the callbacks through the handle. It refers to the
// caller's bytes without copying them.
struct TiffSource {
  std::string_view bytes;
  toff_t offset = 0;
};

TiffSource& sourceOf(thandle_t handle) { return *static_cast<TiffSource*>(handle); }

tmsize_t readBytes(thandle_t handle, void* target, tmsize_t length) {
  TiffSource& source = sourceOf(handle);
  // A seek may have left the offset past the end; returning here keeps the subtraction below from
  // wrapping.
  if (length < 0 || source.offset >= source.bytes.size()) return 0;
  // Near the end fewer bytes are given than were asked for, and the returned count tells libtiff
  // so.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(length), source.bytes.size() - source.offset);
  std::memcpy(target, source.bytes.data() + source.offset, count);
  source.offset += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
  TiffSource& source = sourceOf(handle);
  const toff_t base = whence == SEEK_CUR ? source.offset : whence == SEEK_END ? source.bytes.size() : 0;
  // The target isn't checked against the size here; `readBytes` deals with a position beyond the
  // end.
  source.offset = base + offset;
  return source.offset;
}

int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return sourceOf(handle).bytes.size(); }

// Zero says that no mapping is available, so libtiff fetches its data through `readBytes`.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }

void unmapNothing(thandle_t, void*, toff_t) {}

// Returning 1 marks the message as handled, which stops libtiff from passing it on to its global
// handler.
int stayQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

struct OptionsFreer {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}  // namespace

std::optional<DecodedPicture> decodeTiff(std::string_view bytes) {
  const std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
  if (!options) return std::nullopt;
  // Damaged files are refused without a word on the console.
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), stayQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), stayQuiet, nullptr);
  // Declared before `tiff` and so destroyed after it: closing the handle may still call back into
  // this source.
  TiffSource source{.bytes = bytes};
  const std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("picture", "rm", &source, readBytes, refuseWrite,
                                                                 seekTo, closeNothing, sizeOf, mapNothing, unmapNothing,
                                                                 options.get()));
  if (!tiff) return std::nullopt;
  // A tag the file lacks leaves its variable at zero.
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  // The size check has to precede the raster, which takes four bytes a pixel on top of the three
  // in the result.
  const std::optional<std::size_t> size = pixelBufferSize(width, height, 3);
  if (!size) return std::nullopt;
  std::vector<uint32_t> raster(std::size_t{width} * height);
  // Asks for rows from the top down; libtiff's plain variant of this call puts the bottom row
  // first.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) return std::nullopt;
  DecodedPicture picture{.width = static_cast<int>(width), .height = static_cast<int>(height)};
  picture.pixels.resize(*size);
  unsigned char* pixel = picture.pixels.data();
  // Each packed value yields blue, green, red in that order, and its alpha is left behind. Two
  // pixels thus fill six bytes, so the buffer must hold three for every raster entry.
  for (const uint32_t packed : raster) {
    *pixel++ = static_cast<unsigned char>(TIFFGetB(packed));
    *pixel++ = static_cast<unsigned char>(TIFFGetG(packed));
    *pixel++ = static_cast<unsigned char>(TIFFGetR(packed));
  }
  return picture;
}

}  // namespace quorvel::codecs
