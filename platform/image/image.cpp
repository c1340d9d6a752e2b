/*
 * Holds a picture as packed rows of blue, green and red bytes and derives new pictures from it,
 * leaving the original untouched. Reading and writing picture files goes to the codecs; scaling,
 * turning, blending and filtering go to a module loaded on first need; cropping and changes of
 * channel order are done here. Operations that give a picture put their pixels in a new `Image`
 * and return null when the input is unusable or a module they need is absent.
 */
#include "platform/image/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/image/image_module.h"
#include "platform/image/picture_codecs.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/module_entry.h"

namespace quorvel {

namespace {

// Opened on the first call that resizes, turns, blends or filters; null when it cannot
// be loaded (logged), and then such calls give no image.
const ImageModule* imageModule() {
  // Initialised once, even with several threads calling, so a failed load is remembered too and
  // not tried again.
  static const auto* module =
      static_cast<const ImageModule*>(moduleTable(QUORVEL_IMAGE_MODULE, "quorvelImageModule", "Image"));
  return module;
}

// A view, not a copy: it points into `bgr`, which must stay alive and unchanged while the codec
// reads it.
codecs::BgrPixels bgrPixels(const ImagePixels& bgr) {
  return {.data = reinterpret_cast<const unsigned char*>(bgr.bytes.data()),
          .width = bgr.width,
          .height = bgr.height,
          .stride = static_cast<std::size_t>(bgr.width) * 3};
}

std::size_t pixelCount(int width, int height) {
  // Widened before multiplying, since 50000 × 50000 is more than an `int` can hold.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Channel by channel from one layout to another: `order` names, for each channel of
// the result, the channel of the source it copies, or -1 for an opaque 255.
template <int From, int To>
std::string reordered(std::string_view source, std::size_t pixels, const int (&order)[To]) {
  // `source` must hold `pixels` × `From` bytes, as the loops do not check it. With the order 2, 1,
  // 0, -1 the pixel 10 20 30 becomes 30 20 10 255.
  std::string result(pixels * To, '\0');
  for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
    for (int channel = 0; channel < To; ++channel) {
      result[pixel * To + channel] =
          order[channel] < 0 ? static_cast<char>(0xFF) : source[pixel * From + order[channel]];
    }
  }
  return result;
}

}  // namespace

struct Image::Pixels {
  ImagePixels bgr;  // 8-bit, three channels: what the JPEG encoder takes
};

Image::Image(std::unique_ptr<Pixels> pixels) : pixels(std::move(pixels)) {}
// Defined here because `std::unique_ptr` needs the complete `Pixels` to delete it.
Image::~Image() = default;

ImageRef Image::decode(std::string_view bytes) {
  const ScopedBlockingCall blocking("decoding a picture");
  std::optional<codecs::DecodedPicture> decoded = codecs::decodePicture(bytes);
  if (!decoded) return nullptr;
  ImagePixels picture{.width = decoded->width,
                      .height = decoded->height,
                      .channels = decoded->hasAlpha ? 4 : 3,
                      .bytes = std::string(decoded->pixels.begin(), decoded->pixels.end())};
  // An opaque, upright picture skips this step, so it decodes even when the module cannot be
  // loaded.
  if (decoded->hasAlpha || decoded->exifOrientation != 1) {
    const ImageModule* module = imageModule();
    if (!module) return nullptr;
    // Blended before the turn, so that `turned` works on the flattened picture.
    if (decoded->hasAlpha) picture = module->opaqueOnWhite(picture);
    if (decoded->exifOrientation != 1) picture = module->turned(picture, decoded->exifOrientation);
  }
  // The constructor is private, so `std::make_shared` could not call it.
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(picture)})));
}

int Image::width() const { return pixels->bgr.width; }
int Image::height() const { return pixels->bgr.height; }

std::optional<std::string> Image::jpegData(double quality) const {
  const ScopedBlockingCall blocking("encoding a JPEG");
  // The codec takes whole percents: 0.9 becomes 90, and anything above 1 becomes 100.
  const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  std::optional<std::string> encoded = codecs::encodeJpeg(bgrPixels(pixels->bgr), percent);
  if (encoded && encoded->empty()) return std::nullopt;
  return encoded;
}

ImageRef Image::fromGrayPixels(int width, int height, std::string_view pixels) {
  // The sides are tested first, because a negative one would turn into a huge unsigned count. The
  // exact length is what lets `reordered` read without checks.
  if (width < 1 || height < 1 || pixels.size() != pixelCount(width, height)) return nullptr;
  // The single grey channel is copied into all three.
  const int order[] = {0, 0, 0};
  ImagePixels bgr{
      .width = width, .height = height, .channels = 3, .bytes = reordered<1, 3>(pixels, pixels.size(), order)};
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(bgr)})));
}

std::string Image::grayPixels() const {
  const ImageModule* module = imageModule();
  // Without the module the result is an empty string, which callers can tell from a picture, since
  // that has at least one pixel.
  return module ? module->grey(pixels->bgr).bytes : std::string();
}

std::optional<std::string> Image::pngData() const {
  const ScopedBlockingCall blocking("encoding a PNG");
  return codecs::encodePng(bgrPixels(pixels->bgr));
}

ImageRef Image::resized(int width, int height) const {
  const ImageModule* module = imageModule();
  if (width < 1 || height < 1 || !module) return nullptr;
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{module->resizedByArea(pixels->bgr, width, height)})));
}

ImageRef Image::drawnInto(int canvasWidth, int canvasHeight, double x, double y, double width, double height) const {
  const ImageModule* module = imageModule();
  // Written as `!(width >= 1)` so that a NaN is refused too, which `width < 1` would let through.
  if (canvasWidth < 1 || canvasHeight < 1 || !(width >= 1) || !(height >= 1) || !module) return nullptr;
  return ImageRef(new Image(std::make_unique<Pixels>(
      Pixels{module->drawnInto(pixels->bgr, canvasWidth, canvasHeight, x, y, width, height)})));
}

std::string Image::rgbaPixels() const {
  // Swaps blue and red and adds the opaque alpha.
  const int order[] = {2, 1, 0, -1};
  return reordered<3, 4>(pixels->bgr.bytes, pixelCount(width(), height()), order);
}

ImageRef Image::fromRgbaPixels(int width, int height, std::string_view pixels) {
  if (width < 1 || height < 1 || pixels.size() != pixelCount(width, height) * 4) return nullptr;
  // The fourth channel is not named, which is how alpha is dropped.
  const int order[] = {2, 1, 0};
  ImagePixels bgr{.width = width,
                  .height = height,
                  .channels = 3,
                  .bytes = reordered<4, 3>(pixels, pixelCount(width, height), order)};
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(bgr)})));
}

ImageRef Image::perspectiveCorrected(PixelPoint topLeft, PixelPoint topRight, PixelPoint bottomLeft,
                                     PixelPoint bottomRight) const {
  const double height = pixels->bgr.height;
  // Corners counted from the top left, clockwise from the top-left one.
  const PixelPoint points[] = {topLeft, topRight, bottomRight, bottomLeft};
  float corners[8];
  for (int index = 0; index < 4; ++index) {
    corners[index * 2] = static_cast<float>(points[index].x);
    // The points count y from the bottom and the module from the top: in a picture 100 pixels
    // high, y = 90 becomes 10.
    corners[index * 2 + 1] = static_cast<float>(height - points[index].y);
  }
  const auto side = [&corners](int from, int to) {
    return std::hypot(double(corners[to * 2]) - corners[from * 2], double(corners[to * 2 + 1]) - corners[from * 2 + 1]);
  };
  // Corners 0 to 3 run clockwise, so sides 0-1 and 3-2 are the top and bottom. With lengths of 200
  // and 180 the result is 190 pixels wide.
  const int outputWidth = static_cast<int>(std::lround((side(0, 1) + side(3, 2)) / 2));
  const int outputHeight = static_cast<int>(std::lround((side(0, 3) + side(1, 2)) / 2));
  const ImageModule* module = imageModule();
  if (outputWidth < 1 || outputHeight < 1 || !module) return nullptr;
  std::optional<ImagePixels> straightened =
      module->perspectiveCorrected(pixels->bgr, corners, outputWidth, outputHeight);
  // The module can also decline the quadrilateral itself, which gives no image.
  if (!straightened) return nullptr;
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(*straightened)})));
}

ImageRef Image::cropped(int x, int y, int width, int height) const {
  const int left = std::max(x, 0), top = std::max(y, 0);
  // Clipped on both sides: `x` = -10 with a width of 30 leaves columns 0 to 19, not 30 columns
  // moved inside.
  const int right = std::min(x + width, this->width()), bottom = std::min(y + height, this->height());
  if (width <= 0 || height <= 0 || right <= left || bottom <= top) return nullptr;
  ImagePixels part{.width = right - left, .height = bottom - top, .channels = 3};
  // Rows are packed without padding, so a row of the source starts at a multiple of this, and the
  // part's rows can simply be appended one after another.
  const std::size_t row = static_cast<std::size_t>(this->width()) * 3;
  part.bytes.reserve(static_cast<std::size_t>(part.width) * part.height * 3);
  for (int at = top; at < bottom; ++at)
    part.bytes.append(pixels->bgr.bytes, at * row + static_cast<std::size_t>(left) * 3,
                      static_cast<std::size_t>(part.width) * 3);
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(part)})));
}

ImageRef Image::downscaledToWidth(int maximumWidth) const {
  // The cap at 1.0 prevents enlarging: 4000 pixels limited to 1000 give 0.25, while 800 give 1.0
  // and are still redrawn at the same size.
  return scaledBy(std::min(static_cast<double>(maximumWidth) / width(), 1.0));
}

ImageRef Image::scaledToEdge(int longestSide) const {
  const int longer = std::max(width(), height());
  // A picture whose longer side is one pixel cannot shrink, so it keeps the factor 1.0.
  return scaledBy(longer > 1 ? std::min(static_cast<double>(longestSide) / longer, 1.0) : 1.0);
}

ImageRef Image::scaledBy(double factor) const {
  // A thin strip's short side would round to no pixel at all, and no picture is no page.
  const auto side = [factor](int length) { return std::max(1, static_cast<int>(std::lround(length * factor))); };
  // A 2000 × 3 strip at 0.1 becomes 200 × 1, where plain rounding of 0.3 would give 0 and
  // `resized` would return null.
  return resized(side(width()), side(height()));
}

// `up` copies the pixels without the module, so it works even when that is not loaded, and the
// result is a new object that does not compare equal to this one.
ImageRef Image::oriented(ImageOrientation orientation) const {
  // The orientations are numbered as the EXIF ones they match.
  if (orientation == ImageOrientation::up) return ImageRef(new Image(std::make_unique<Pixels>(Pixels{pixels->bgr})));
  const ImageModule* module = imageModule();
  if (!module) return nullptr;
  return ImageRef(
      new Image(std::make_unique<Pixels>(Pixels{module->turned(pixels->bgr, static_cast<int>(orientation))})));
}

ImageRef Image::unsharpMasked(double radius, double intensity) const {
  const ImageModule* module = imageModule();
  // The radius and intensity go to the module as given; only a missing module is handled here.
  if (!module) return nullptr;
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{module->unsharpMasked(pixels->bgr, radius, intensity)})));
}

}  // namespace quorvel
