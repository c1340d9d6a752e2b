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
using ImageRef = std::shared_ptr<const Image>;

class Image {
public:
  // Any format the decoder reads (JPEG, PNG, ...), turned upright by its EXIF
  // orientation. Null for empty or damaged bytes and for files that are no picture.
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

private:
  struct Pixels;
  explicit Image(std::unique_ptr<Pixels> pixels);
  std::unique_ptr<Pixels> pixels;
};

}  // namespace quorvel
