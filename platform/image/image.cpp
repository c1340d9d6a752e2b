#include "platform/image/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace quorvel {

struct Image::Pixels {
  cv::Mat bgr;  // 8-bit, three channels: what the JPEG encoder takes
};

Image::Image(std::unique_ptr<Pixels> pixels) : pixels(std::move(pixels)) {}
Image::~Image() = default;

ImageRef Image::decode(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  try {
    const cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data()));
    cv::Mat decoded = cv::imdecode(encoded, cv::IMREAD_COLOR);
    if (decoded.empty()) return nullptr;
    return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(decoded)})));
  } catch (const cv::Exception&) {
    return nullptr;  // the decoder refuses some damaged files by throwing
  }
}

int Image::width() const { return pixels->bgr.cols; }
int Image::height() const { return pixels->bgr.rows; }

std::optional<std::string> Image::jpegData(double quality) const {
  const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  std::vector<unsigned char> encoded;
  try {
    if (!cv::imencode(".jpg", pixels->bgr, encoded, {cv::IMWRITE_JPEG_QUALITY, percent})) return std::nullopt;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  if (encoded.empty()) return std::nullopt;
  return std::string(encoded.begin(), encoded.end());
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

std::optional<std::string> Image::pngData() const {
  std::vector<unsigned char> encoded;
  try {
    if (!cv::imencode(".png", pixels->bgr, encoded)) return std::nullopt;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  return std::string(encoded.begin(), encoded.end());
}

ImageRef Image::resized(int width, int height) const {
  if (width < 1 || height < 1) return nullptr;
  cv::Mat scaled;
  // Area averaging keeps downscaled photos free of moiré; it also enlarges acceptably.
  cv::resize(pixels->bgr, scaled, cv::Size(width, height), 0, 0, cv::INTER_AREA);
  return ImageRef(new Image(std::make_unique<Pixels>(Pixels{std::move(scaled)})));
}

}  // namespace quorvel
