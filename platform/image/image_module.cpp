// The OpenCV side of `Image`, loaded by `image.cpp` on first use.
#include "platform/image/image_module.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace quorvel {

namespace {

// The caller's pixels, read in place.
cv::Mat wrapped(const ImagePixels& pixels) {
  return cv::Mat(pixels.height, pixels.width, CV_8UC(pixels.channels), const_cast<char*>(pixels.bytes.data()));
}

ImagePixels copied(const cv::Mat& mat) {
  ImagePixels pixels{.width = mat.cols, .height = mat.rows, .channels = mat.channels()};
  const std::size_t row = static_cast<std::size_t>(mat.cols) * mat.elemSize();
  pixels.bytes.reserve(row * mat.rows);
  for (int y = 0; y < mat.rows; ++y) pixels.bytes.append(mat.ptr<char>(y), row);
  return pixels;
}

ImagePixels opaqueOnWhite(const ImagePixels& bgra) {
  const cv::Mat source = wrapped(bgra);
  cv::Mat colour, alpha;
  cv::cvtColor(source, colour, cv::COLOR_BGRA2BGR);
  cv::extractChannel(source, alpha, 3);
  cv::Mat weight;
  cv::cvtColor(alpha, weight, cv::COLOR_GRAY2BGR);
  weight.convertTo(weight, CV_32FC3, 1.0 / 255);
  cv::Mat floating;
  colour.convertTo(floating, CV_32FC3);
  const cv::Mat white(floating.size(), CV_32FC3, cv::Scalar(255, 255, 255));
  cv::Mat blended = floating.mul(weight) + white.mul(cv::Scalar(1, 1, 1) - weight);
  cv::Mat bgr;
  blended.convertTo(bgr, CV_8UC3);
  return copied(bgr);
}

ImagePixels grey(const ImagePixels& bgr) {
  cv::Mat grey;
  cv::cvtColor(wrapped(bgr), grey, cv::COLOR_BGR2GRAY);
  return copied(grey);
}

// 1 to 8: as is, mirrored, half a turn, flipped, transposed, a quarter turn clockwise,
// transversed, a quarter turn counter-clockwise.
ImagePixels turned(const ImagePixels& bgr, int orientation) {
  const cv::Mat picture = wrapped(bgr);
  cv::Mat turned;
  switch (orientation) {
    case 2: cv::flip(picture, turned, 1); break;
    case 3: cv::flip(picture, turned, -1); break;
    case 4: cv::flip(picture, turned, 0); break;
    case 5: cv::transpose(picture, turned); break;
    case 6: cv::rotate(picture, turned, cv::ROTATE_90_CLOCKWISE); break;
    case 7:
      cv::transpose(picture, turned);
      cv::flip(turned, turned, -1);
      break;
    case 8: cv::rotate(picture, turned, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    default: return bgr;
  }
  return copied(turned);
}

ImagePixels resizedByArea(const ImagePixels& bgr, int width, int height) {
  cv::Mat scaled;
  // Area averaging keeps downscaled photos free of moiré; it also enlarges acceptably.
  cv::resize(wrapped(bgr), scaled, cv::Size(width, height), 0, 0, cv::INTER_AREA);
  return copied(scaled);
}

// The most pixels `drawnInto` scales the whole picture to before placing it.
constexpr double largestScaledDrawing = 16'000'000;

ImagePixels drawnInto(const ImagePixels& bgr, int canvasWidth, int canvasHeight, double x, double y, double width,
                      double height) {
  // Area averaging to about the drawn size first, so a reduction stays free of moiré;
  // the affine step then places it to the fraction of a pixel. Drawn far larger than that
  // (a strip at a high zoom would be gigabytes scaled whole), the affine step enlarges the
  // picture itself straight onto the canvas, and what lies outside its rectangle is
  // painted black afterwards.
  const bool enlargedOnTheCanvas = width * height > largestScaledDrawing;
  cv::Mat drawn = wrapped(bgr);
  if (!enlargedOnTheCanvas)
    cv::resize(wrapped(bgr), drawn,
               cv::Size(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))), 0, 0,
               cv::INTER_AREA);
  const double scaleX = width / drawn.cols;
  const double scaleY = height / drawn.rows;
  // Pixel centres: a source pixel's centre lands at its edge's image plus half a drawn pixel.
  const cv::Matx23d placement(scaleX, 0, x + 0.5 * scaleX - 0.5, 0, scaleY, y + 0.5 * scaleY - 0.5);
  cv::Mat canvas;
  cv::warpAffine(drawn, canvas, placement, cv::Size(canvasWidth, canvasHeight), cv::INTER_LINEAR,
                 enlargedOnTheCanvas ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0));
  if (!enlargedOnTheCanvas) return copied(canvas);
  const auto edge = [](double at, int limit) {
    return static_cast<int>(std::clamp(std::round(at), 0.0, double(limit)));
  };
  const cv::Rect inside(cv::Point(edge(x, canvasWidth), edge(y, canvasHeight)),
                        cv::Point(edge(x + width, canvasWidth), edge(y + height, canvasHeight)));
  cv::Mat black(canvas.size(), canvas.type(), cv::Scalar(0, 0, 0));
  canvas(inside).copyTo(black(inside));
  return copied(black);
}

std::optional<ImagePixels> perspectiveCorrected(const ImagePixels& bgr, const float (&corners)[8], int width,
                                                int height) {
  const cv::Point2f source[] = {
      {corners[0], corners[1]}, {corners[2], corners[3]}, {corners[4], corners[5]}, {corners[6], corners[7]}};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const cv::Point2f target[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  cv::Mat straightened;
  try {
    cv::warpPerspective(wrapped(bgr), straightened, cv::getPerspectiveTransform(source, target),
                        cv::Size(width, height), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  } catch (const cv::Exception&) {
    return std::nullopt;  // three corners on one line have no transform
  }
  return copied(straightened);
}

ImagePixels unsharpMasked(const ImagePixels& bgr, double radius, double intensity) {
  const cv::Mat picture = wrapped(bgr);
  cv::Mat blurred, sharpened;
  cv::GaussianBlur(picture, blurred, cv::Size(), radius);
  cv::addWeighted(picture, 1 + intensity, blurred, -intensity, 0, sharpened);
  return copied(sharpened);
}

}  // namespace

}  // namespace quorvel

extern "C" const quorvel::ImageModule* quorvelImageModule() {
  static const quorvel::ImageModule module{
      .opaqueOnWhite = quorvel::opaqueOnWhite,
      .grey = quorvel::grey,
      .turned = quorvel::turned,
      .resizedByArea = quorvel::resizedByArea,
      .drawnInto = quorvel::drawnInto,
      .perspectiveCorrected = quorvel::perspectiveCorrected,
      .unsharpMasked = quorvel::unsharpMasked,
  };
  return &module;
}
