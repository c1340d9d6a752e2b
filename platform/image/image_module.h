#pragma once
// The pixel work of `Image` that needs OpenCV, in a shared object that `image.cpp`
// opens on the first such call: decoding, encoding, cropping and the plain channel
// changes need none of it, so OpenCV and the libraries it brings stay out of the app's
// start. Pictures cross as plain pixels; the module answers one table under an
// unmangled name.

#include <optional>
#include <string>

namespace quorvel {

// `width` × `height` pixels row by row from the top, `channels` bytes each (1 grey,
// 3 blue-green-red, 4 blue-green-red-alpha), rows without padding.
struct ImagePixels {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::string bytes;
};

struct ImageModule {
  // Blue-green-red-alpha laid on white, as blue-green-red.
  ImagePixels (*opaqueOnWhite)(const ImagePixels& bgra);
  ImagePixels (*grey)(const ImagePixels& bgr);
  // Turned as the EXIF orientation `orientation` (2 to 8) says; 1 is a copy.
  ImagePixels (*turned)(const ImagePixels& bgr, int orientation);
  ImagePixels (*resizedByArea)(const ImagePixels& bgr, int width, int height);
  ImagePixels (*drawnInto)(const ImagePixels& bgr, int canvasWidth, int canvasHeight, double x, double y, double width,
                           double height);
  // The quadrilateral `corners` (x, y from the top left: top left, top right, bottom
  // right, bottom left) straightened to `width` × `height`; none without a transform.
  std::optional<ImagePixels> (*perspectiveCorrected)(const ImagePixels& bgr, const float (&corners)[8], int width,
                                                     int height);
  ImagePixels (*unsharpMasked)(const ImagePixels& bgr, double radius, double intensity);
};

}  // namespace quorvel

// The name the loader looks up.
extern "C" const quorvel::ImageModule* quorvelImageModule();
