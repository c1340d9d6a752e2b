#include "platform/image/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/image/picture_codecs.h"

namespace quorvel {

namespace {

// Eight-bit BGR, transparent parts laid on white: what a picture with an alpha channel
// looks like on a page.
cv::Mat opaqueOnWhite(const cv::Mat& bgra) {
  cv::Mat colour, alpha;
  cv::cvtColor(bgra, colour, cv::COLOR_BGRA2BGR);
  cv::extractChannel(bgra, alpha, 3);
  cv::Mat weight;
  cv::cvtColor(alpha, weight, cv::COLOR_GRAY2BGR);
  weight.convertTo(weight, CV_32FC3, 1.0 / 255);
  cv::Mat source;
  colour.convertTo(source, CV_32FC3);
  const cv::Mat white(source.size(), CV_32FC3, cv::Scalar(255, 255, 255));
  cv::Mat blended = source.mul(weight) + white.mul(cv::Scalar(1, 1, 1) - weight);
  cv::Mat bgr;
  blended.convertTo(bgr, CV_8UC3);
  return bgr;
}

// The picture turned upright as its EXIF orientation says (1 to 8: as is, mirrored,
// half a turn, flipped, transposed, a quarter turn clockwise, transversed, a quarter
// turn counter-clockwise).
cv::Mat uprightByExif(cv::Mat picture, int orientation) {
  cv::Mat turned;
  switch (orientation) {
    case 2: cv::flip(picture, turned, 1); return turned;
    case 3: cv::flip(picture, turned, -1); return turned;
    case 4: cv::flip(picture, turned, 0); return turned;
    case 5: cv::transpose(picture, turned); return turned;
    case 6: cv::rotate(picture, turned, cv::ROTATE_90_CLOCKWISE); return turned;
    case 7: cv::transpose(picture, turned); cv::flip(turned, turned, -1); return turned;
    case 8: cv::rotate(picture, turned, cv::ROTATE_90_COUNTERCLOCKWISE); return turned;
    default: return picture;
  }
}

codecs::BgrPixels bgrPixels(const cv::Mat& bgr) {
  return {.data = bgr.data, .width = bgr.cols, .height = bgr.rows, .stride = bgr.step[0]};
}

}  // namespace

struct Image::Pixels {
  cv::Mat bgr;  // 8-bit, three channels: what the JPEG encoder takes
};

Image::Image(std::unique_ptr<Pixels> pixels) : pixels(std::move(pixels)) {}
Image::~Image() = default;

ImageRef Image::decode(std::string_view bytes) {
  std::optional<codecs::DecodedPicture> decoded = codecs::decodePicture(bytes);
  if (!decoded) return nullptr;
  const cv::Mat wrapped(decoded->height, decoded->width, decoded->hasAlpha ? CV_8UC4 : CV_8UC3, decoded->pixels.data());
  cv::Mat bgr = decoded->hasAlpha ? opaqueOnWhite(wrapped) : wrapped.clone();
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{uprightByExif(std::move(bgr), decoded->exifOrientation)})));
}

int Image::width() const { return pixels->bgr.cols; }
int Image::height() const { return pixels->bgr.rows; }

std::optional<std::string> Image::jpegData(double quality) const {
  const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  std::optional<std::string> encoded = codecs::encodeJpeg(bgrPixels(pixels->bgr), percent);
  if (encoded && encoded->empty()) return std::nullopt;
  return encoded;
}

ImageRef Image::fromGrayPixels(int width, int height, std::string_view pixels) {
  if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return nullptr;
  const cv::Mat gray(height, width, CV_8UC1, const_cast<char*>(pixels.data()));
  cv::Mat bgr;
  cv::cvtColor(gray, bgr, cv::COLOR_GRAY2BGR);
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(bgr)})));
}

std::string Image::grayPixels() const {
  cv::Mat gray;
  cv::cvtColor(pixels->bgr, gray, cv::COLOR_BGR2GRAY);
  std::string bytes;
  bytes.reserve(gray.total());
  for (int row = 0; row < gray.rows; ++row) bytes.append(gray.ptr<char>(row), static_cast<std::size_t>(gray.cols));
  return bytes;
}

std::optional<std::string> Image::pngData() const { return codecs::encodePng(bgrPixels(pixels->bgr)); }

ImageRef Image::resized(int width, int height) const {
  if (width < 1 || height < 1) return nullptr;
  cv::Mat scaled;
  // Area averaging keeps downscaled photos free of moiré; it also enlarges acceptably.
  cv::resize(pixels->bgr, scaled, cv::Size(width, height), 0, 0, cv::INTER_AREA);
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(scaled)})));
}

ImageRef Image::drawnInto(int canvasWidth, int canvasHeight, double x, double y, double width, double height) const {
  if (canvasWidth < 1 || canvasHeight < 1 || !(width >= 1) || !(height >= 1)) return nullptr;
  // Area averaging to about the drawn size first, so a reduction stays free of moiré;
  // the affine step then places it to the fraction of a pixel.
  cv::Mat scaled;
  cv::resize(pixels->bgr, scaled, cv::Size(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))), 0, 0,
             cv::INTER_AREA);
  const double scaleX = width / scaled.cols;
  const double scaleY = height / scaled.rows;
  // Pixel centres: a source pixel's centre lands at its edge's image plus half a drawn pixel.
  const cv::Matx23d placement(scaleX, 0, x + 0.5 * scaleX - 0.5, 0, scaleY, y + 0.5 * scaleY - 0.5);
  cv::Mat canvas;
  cv::warpAffine(scaled, canvas, placement, cv::Size(canvasWidth, canvasHeight), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                 cv::Scalar(0, 0, 0));
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(canvas)})));
}

std::string Image::rgbaPixels() const {
  cv::Mat rgba;
  cv::cvtColor(pixels->bgr, rgba, cv::COLOR_BGR2RGBA);
  std::string bytes;
  bytes.reserve(rgba.total() * 4);
  for (int row = 0; row < rgba.rows; ++row) bytes.append(rgba.ptr<char>(row), static_cast<std::size_t>(rgba.cols) * 4);
  return bytes;
}

ImageRef Image::fromRgbaPixels(int width, int height, std::string_view pixels) {
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return nullptr;
  const cv::Mat rgba(height, width, CV_8UC4, const_cast<char*>(pixels.data()));
  cv::Mat bgr;
  cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(bgr)})));
}

ImageRef Image::perspectiveCorrected(PixelPoint topLeft, PixelPoint topRight, PixelPoint bottomLeft,
                                     PixelPoint bottomRight) const {
  const int height = pixels->bgr.rows;
  // OpenCV counts rows from the top.
  const auto fromTop = [height](PixelPoint point) {
    return cv::Point2f(static_cast<float>(point.x), static_cast<float>(height - point.y));
  };
  const cv::Point2f source[] = {fromTop(topLeft), fromTop(topRight), fromTop(bottomRight), fromTop(bottomLeft)};
  const double top = cv::norm(source[1] - source[0]), bottom = cv::norm(source[2] - source[3]);
  const double left = cv::norm(source[3] - source[0]), right = cv::norm(source[2] - source[1]);
  const int outputWidth = static_cast<int>(std::lround((top + bottom) / 2));
  const int outputHeight = static_cast<int>(std::lround((left + right) / 2));
  if (outputWidth < 1 || outputHeight < 1) return nullptr;
  const float w = static_cast<float>(outputWidth), h = static_cast<float>(outputHeight);
  const cv::Point2f target[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  cv::Mat straightened;
  try {
    cv::warpPerspective(pixels->bgr, straightened, cv::getPerspectiveTransform(source, target),
                        cv::Size(outputWidth, outputHeight), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  } catch (const cv::Exception&) {
    return nullptr;  // three corners on one line have no transform
  }
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(straightened)})));
}

ImageRef Image::cropped(int x, int y, int width, int height) const {
  const cv::Rect inside = cv::Rect(x, y, width, height) & cv::Rect(0, 0, pixels->bgr.cols, pixels->bgr.rows);
  if (inside.empty()) return nullptr;
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{pixels->bgr(inside).clone()})));
}

ImageRef Image::downscaledToWidth(int maximumWidth) const {
  const double factor = std::min(static_cast<double>(maximumWidth) / width(), 1.0);
  return resized(static_cast<int>(std::lround(width() * factor)), static_cast<int>(std::lround(height() * factor)));
}

ImageRef Image::scaledToEdge(int longestSide) const {
  const int longer = std::max(width(), height());
  const double factor = longer > 1 ? std::min(static_cast<double>(longestSide) / longer, 1.0) : 1.0;
  return resized(static_cast<int>(std::lround(width() * factor)), static_cast<int>(std::lround(height() * factor)));
}

ImageRef Image::oriented(ImageOrientation orientation) const {
  cv::Mat turned;
  switch (orientation) {
    case ImageOrientation::up: turned = pixels->bgr.clone(); break;
    case ImageOrientation::down: cv::rotate(pixels->bgr, turned, cv::ROTATE_180); break;
    case ImageOrientation::right: cv::rotate(pixels->bgr, turned, cv::ROTATE_90_CLOCKWISE); break;
    case ImageOrientation::left: cv::rotate(pixels->bgr, turned, cv::ROTATE_90_COUNTERCLOCKWISE); break;
  }
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(turned)})));
}

ImageRef Image::unsharpMasked(double radius, double intensity) const {
  cv::Mat blurred, sharpened;
  cv::GaussianBlur(pixels->bgr, blurred, cv::Size(), radius);
  cv::addWeighted(pixels->bgr, 1 + intensity, blurred, -intensity, 0, sharpened);
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(sharpened)})));
}

}  // namespace quorvel
