#pragma once
// A decoded picture: the photos of the student card and the profile. Images are
// shared and immutable; code that keeps "an image" holds an `ImageRef`, and two refs
// are the same image exactly when they point at the same object, as the platform
// compares images. A null ref is "no image".
//
//   ImageRef photo = Image::decode(bytes);          // null for bytes that are no image
//   std::optional<std::string> jpeg = photo->jpegData(0.9);

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class Image;
using ImageRef = std::shared_ptr<const quorvel::Image>;

// The image-property orientations: each names the turn that shows a picture upright
// (right: a quarter clockwise, left: a quarter counter-clockwise).
enum class ImageOrientation { up = 1, down = 3, right = 6, left = 8 };

// A point in pixels with the origin at the bottom-left and y growing upwards.
struct PixelPoint {
  double x = 0;
  double y = 0;
};

class Image {
public:
  // JPEG, PNG, WebP, BMP or TIFF (a JPEG turned upright by its EXIF orientation),
  // drawn opaque on white, so transparent parts come out white. Null for empty or
  // damaged bytes and for files that are no picture.
  static ImageRef decode(std::string_view bytes);

  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const;
  int height() const;

  // An image of 8-bit grey pixels, row by row (drawn codes); null unless `pixels` holds
  // exactly `width` × `height` bytes of a size of at least one pixel.
  static ImageRef fromGrayPixels(int width, int height, std::string_view pixels);
  // The image in 8-bit grey, row by row (what barcode readers take).
  std::string grayPixels() const;
  // Lossless PNG, for pictures the page must show pixel for pixel.
  std::optional<std::string> pngData() const;

  // JPEG at `quality` from 0 (smallest) to 1 (best); none when the encoder gives no data.
  std::optional<std::string> jpegData(double quality) const;
  // A copy scaled to exactly `width` × `height` pixels; null for a size under one pixel.
  ImageRef resized(int width, int height) const;
  // A `canvasWidth` × `canvasHeight` picture with this one drawn upright into the
  // rectangle at (`x`, `y`) of `width` × `height` canvas pixels from the top left, which
  // may reach past the canvas's edges; what it leaves uncovered is black. Null for a
  // canvas or rectangle under one pixel.
  ImageRef drawnInto(int canvasWidth, int canvasHeight, double x, double y, double width, double height) const;

  // 8-bit R, G, B, A per pixel, row by row from the top, alpha opaque: what pixel
  // filters work on.
  std::string rgbaPixels() const;
  // Null unless `pixels` holds exactly `width` × `height` × 4 bytes of at least one
  // pixel. Pictures are opaque here: alpha is dropped.
  static ImageRef fromRgbaPixels(int width, int height, std::string_view pixels);

  // The quadrilateral cut out and straightened into a rectangle as wide as the mean of
  // its top and bottom sides and as high as the mean of its left and right sides; null
  // when that is under one pixel.
  ImageRef perspectiveCorrected(PixelPoint topLeft, PixelPoint topRight, PixelPoint bottomLeft,
                                PixelPoint bottomRight) const;
  // The rectangle whose top-left pixel is (`x`, `y`), clipped to the image; null when
  // nothing of it is inside.
  ImageRef cropped(int x, int y, int width, int height) const;
  // At most `maximumWidth` pixels wide, in its own proportion (the height may be larger),
  // sizes rounded to whole pixels but never below one; never enlarged, always a new drawing.
  ImageRef downscaledToWidth(int maximumWidth) const;
  // The longer side at most `longestSide` pixels, in its own proportion, no side below one
  // pixel; never enlarged.
  ImageRef scaledToEdge(int longestSide) const;
  // The picture turned as `orientation` says (`right` is a quarter turn clockwise).
  ImageRef oriented(ImageOrientation orientation) const;
  // Sharpened: the picture plus `intensity` times its difference from a Gaussian blur
  // of `radius` pixels.
  ImageRef unsharpMasked(double radius, double intensity) const;

private:
  ImageRef scaledBy(double factor) const;
  struct Pixels;
  explicit Image(std::unique_ptr<Pixels> pixels);
  std::unique_ptr<Pixels> pixels;
};

}  // namespace quorvel
