// Windows bitmaps, read here: palettes of 1, 4 and 8 bits (also run-length coded),
// 16, 24 and 32 bits with or without channel masks, bottom-up or top-down. Bitmaps
// count as opaque, so an alpha channel is dropped.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/image/picture_codecs.h"

namespace quorvel::codecs {

namespace {

// The values are those of the header's compression field, compared as read; `readHeader` refuses a
// bitmap with any other value.
enum Compression : std::uint32_t { plain = 0, runLength8 = 1, runLength4 = 2, channelMasks = 3, alphaMasks = 6 };

// What `readHeader` found. The palette and masks are ready to use, but the picture size and
// `pixelsAt` are still the file's own claims, which `decodeBmp` and the row readers check before
// using them.
struct Header {
  long long width = 0;
  long long height = 0;  // negative for rows from the top
  int bitsPerPixel = 0;
  std::uint32_t compression = plain;
  std::array<std::uint32_t, 3> masks{};               // red, green, blue
  std::vector<std::array<unsigned char, 3>> palette;  // blue, green, red
  // Counted from the start of the file.
  std::size_t pixelsAt = 0;
};

// Goes from the highest byte down, so the bytes 34 12 give 0x1234. It checks no bounds: the caller
// must know that `at + size` lies within `bytes`, and `size` is at most 4.
std::uint32_t readLittle(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int index = size - 1; index >= 0; --index) value = value << 8 | static_cast<unsigned char>(bytes[at + index]);
  return value;
}

std::optional<Header> readHeader(std::string_view bytes) {
  // 14 bytes of file header and the 12 of the smallest info header; the reads up to the next size
  // check need no more.
  if (bytes.size() < 26) return std::nullopt;
  Header header;
  header.pixelsAt = readLittle(bytes, 10, 4);
  const std::uint32_t infoSize = readLittle(bytes, 14, 4);
  const bool core = infoSize == 12;
  // Once this passes, a header that is not `core` has at least 54 bytes, which covers the fixed
  // offsets read below, except the masks, which have their own check.
  if ((!core && infoSize < 40) || bytes.size() < 14 + std::size_t{infoSize}) return std::nullopt;
  if (core) {
    header.width = readLittle(bytes, 18, 2);
    // The width is unsigned here but the height is signed, so a negative height means rows from
    // the top in both header forms.
    header.height = static_cast<std::int16_t>(readLittle(bytes, 20, 2));
    header.bitsPerPixel = static_cast<int>(readLittle(bytes, 24, 2));
  } else {
    header.width = static_cast<std::int32_t>(readLittle(bytes, 18, 4));
    header.height = static_cast<std::int32_t>(readLittle(bytes, 22, 4));
    header.bitsPerPixel = static_cast<int>(readLittle(bytes, 28, 2));
    header.compression = readLittle(bytes, 30, 4);
  }
  const int bits = header.bitsPerPixel;
  switch (header.compression) {
    case channelMasks:
    case alphaMasks:
      // The masks follow a plain info header; the later headers hold them in the same place.
      if (bytes.size() < 66 || (bits != 16 && bits != 32)) return std::nullopt;
      // Three masks of four bytes from offset 54 end at 66, the size checked above.
      for (int channel = 0; channel < 3; ++channel) header.masks[channel] = readLittle(bytes, 54 + 4 * channel, 4);
      break;
    case runLength8:
      if (bits != 8) return std::nullopt;
      break;
    case runLength4:
      if (bits != 4) return std::nullopt;
      break;
    case plain:
      // Without masks in the file, 16-bit pixels hold five bits for each channel, with the top bit
      // unused.
      if (bits == 16) header.masks = {0x7C00, 0x03E0, 0x001F};
      if (bits == 32) header.masks = {0xFF0000, 0xFF00, 0xFF};
      break;
    default: return std::nullopt;
  }
  if (bits <= 8) {
    if (bits != 1 && bits != 4 && bits != 8) return std::nullopt;
    const std::uint32_t used = core ? 0 : readLittle(bytes, 46, 4);
    // A count of zero, or one larger than the depth can index, means the full palette: at 4 bits,
    // both 0 and 300 give 16 colours.
    const std::size_t colours = used > 0 && used <= (1u << bits) ? used : (1u << bits);
    const std::size_t entrySize = core ? 3 : 4;
    std::size_t at = 14 + infoSize;
    // The palette ends where the pixels begin, whatever count the header claims.
    const std::size_t end = header.pixelsAt > at ? std::min<std::size_t>(bytes.size(), header.pixelsAt) : bytes.size();
    // Only three bytes of an entry are used, so a last entry without its fourth byte still counts.
    // A palette cut short is kept; `paletteColour` covers the missing indexes.
    for (std::size_t index = 0; index < colours && at + 3 <= end; ++index, at += entrySize)
      header.palette.push_back({static_cast<unsigned char>(bytes[at]), static_cast<unsigned char>(bytes[at + 1]),
                                static_cast<unsigned char>(bytes[at + 2])});
    // Depths such as 12 got no masks above, so the next test refuses them, together with 16 and
    // 32-bit files whose three masks are all zero.
    if (header.palette.empty()) return std::nullopt;
  } else if (bits != 24 && header.masks == std::array<std::uint32_t, 3>{}) {
    return std::nullopt;
  }
  return header;
}

// The channel under `mask` as eight bits: its top eight bits, or its bits shifted up
// when it has fewer (five-bit channels give 0 to 248).
unsigned char channel(std::uint32_t value, std::uint32_t mask) {
  // A zero mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::bit_width(mask >> shift);
  const std::uint32_t bits = (value & mask) >> shift;
  // For the mask 0x03E0 the shift is 5 and the width 5, so a full channel gives 31, and 31 << 3 is
  // 248. A ten-bit channel loses its two lowest bits instead.
  return static_cast<unsigned char>(width >= 8 ? bits >> (width - 8) : bits << (8 - width));
}

// Maps rows in file order to rows of the picture, so that the readers need not know which way up
// the file is. It keeps a reference, so the picture must outlive it and its buffer must already
// have its full size.
class Canvas {
public:
  Canvas(DecodedPicture& picture, bool fromTop) : picture(picture), fromTop(fromTop) {}
  unsigned char* pixel(long long x, long long row) {
    // In a bottom-up picture 10 pixels high, file row 0 is picture row 9.
    const long long y = fromTop ? row : picture.height - 1 - row;
    return picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)) * 3;
  }
  void put(long long x, long long row, const std::array<unsigned char, 3>& bgr) {
    // Run-length codes can run or jump past the edges; such pixels are dropped here, because
    // `pixel` itself checks nothing.
    if (x < 0 || x >= picture.width || row < 0 || row >= picture.height) return;
    unsigned char* at = pixel(x, row);
    at[0] = bgr[0], at[1] = bgr[1], at[2] = bgr[2];
  }

private:
  DecodedPicture& picture;
  bool fromTop;
};

// An index past the end of a short palette gives black rather than failing the picture.
std::array<unsigned char, 3> paletteColour(const Header& header, std::size_t index) {
  return index < header.palette.size() ? header.palette[index] : std::array<unsigned char, 3>{};
}

// Uncompressed rows. The size of all rows is checked once at the start, and the reads in the loops
// rely on that check.
bool readRows(std::string_view bytes, const Header& header, Canvas& canvas, long long width, long long height) {
  const int bits = header.bitsPerPixel;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 4 words or 16
  // bytes, the last one padding.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // The offset is compared first, since the unsigned subtraction would wrap if it lay past the
  // end.
  if (header.pixelsAt > bytes.size() || stride * static_cast<std::size_t>(height) > bytes.size() - header.pixelsAt)
    return false;
  for (long long row = 0; row < height; ++row) {
    const std::size_t rowAt = header.pixelsAt + stride * static_cast<std::size_t>(row);
    for (long long x = 0; x < width; ++x) {
      if (bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        const auto byte = static_cast<unsigned char>(bytes[rowAt + bit / 8]);
        // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted down by 4 and
        // pixel 1 by 0.
        const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        canvas.put(x, row, paletteColour(header, index));
      } else if (bits == 24) {
        const std::size_t at = rowAt + static_cast<std::size_t>(x) * 3;
        canvas.put(x, row,
                   {static_cast<unsigned char>(bytes[at]), static_cast<unsigned char>(bytes[at + 1]),
                    static_cast<unsigned char>(bytes[at + 2])});
      } else {
        const std::uint32_t value = readLittle(bytes, rowAt + static_cast<std::size_t>(x) * (bits / 8), bits / 8);
        // The masks are stored red first and the canvas takes blue first, hence the order 2, 1, 0.
        canvas.put(x, row,
                   {channel(value, header.masks[2]), channel(value, header.masks[1]), channel(value, header.masks[0])});
      }
    }
  }
  return true;
}

// Runs of one index, literal stretches and jumps; what the codes skip stays black.
bool readRunLength(std::string_view bytes, const Header& header, Canvas& canvas) {
  const bool fourBits = header.compression == runLength4;
  std::size_t at = header.pixelsAt;
  long long x = 0, row = 0;
  // With four bits a byte holds two indexes, the high half first, so a run of 5 with the byte 0x12
  // draws 1, 2, 1, 2, 1.
  const auto indexAt = [fourBits](unsigned char byte, long long position) {
    return fourBits ? (position % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
  };
  // Each pass takes at least the two bytes of a code, so the loop ends on any input.
  while (at + 2 <= bytes.size()) {
    const auto count = static_cast<unsigned char>(bytes[at]);
    const auto code = static_cast<unsigned char>(bytes[at + 1]);
    at += 2;
    if (count > 0) {
      for (long long index = 0; index < count; ++index)
        canvas.put(x++, row, paletteColour(header, indexAt(code, index)));
    } else if (code == 0) {
      x = 0, ++row;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      if (at + 2 > bytes.size()) return false;
      // Jumps only go right and onwards in file order, so neither position ever decreases except
      // when a line end resets `x`.
      x += static_cast<unsigned char>(bytes[at]), row += static_cast<unsigned char>(bytes[at + 1]);
      at += 2;
    } else {
      // A stretch of 5 indexes takes 3 bytes at four bits, or 5 at eight; the step below then
      // skips 4 or 6.
      const std::size_t length = fourBits ? (code + 1) / 2 : code;
      if (at + length > bytes.size()) return false;
      for (long long index = 0; index < code; ++index)
        canvas.put(x++, row,
                   paletteColour(
                       header, indexAt(static_cast<unsigned char>(bytes[at + (fourBits ? index / 2 : index)]), index)));
      at += (length + 1) / 2 * 2;  // literal stretches end on a word boundary
    }
  }
  // `row` moves only at line ends and jumps, so data that stops on its first row without an end
  // code gives no picture.
  return row > 0;  // a file cut short keeps the rows it has
}

}  // namespace

// Reads the header, sizes the buffer, then lets one of the two readers fill it through the canvas.
// A failure at any stage gives no picture, never a partly filled one marked as an error.
std::optional<DecodedPicture> decodeBmp(std::string_view bytes) {
  const std::optional<Header> header = readHeader(bytes);
  if (!header) return std::nullopt;
  // The height is held in a `long long`, so even the lowest 32-bit value can be negated.
  const long long height = header->height < 0 ? -header->height : header->height;
  const std::optional<std::size_t> size = pixelBufferSize(header->width, height, 3);
  if (!size) return std::nullopt;
  DecodedPicture picture{.width = static_cast<int>(header->width), .height = static_cast<int>(height)};
  // The zeros matter for run-length files: pixels that no code draws keep them.
  picture.pixels.assign(*size, 0);
  // The header still has the sign that `height` has lost.
  Canvas canvas(picture, header->height < 0);
  const bool runLength = header->compression == runLength8 || header->compression == runLength4;
  if (!(runLength ? readRunLength(bytes, *header, canvas) : readRows(bytes, *header, canvas, header->width, height)))
    return std::nullopt;
  return picture;
}

}  // namespace quorvel::codecs
