#include <algorithm>
#include <cmath>

#include "services/card/card_scanner.h"

namespace quorvel::CardScanner {

namespace {

float luminance(const unsigned char* pixel) { return 0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2]; }

int tileSize(int width, int height) {
  const int longer = std::max(width, height);
  return longer >= 640 ? longer / 40 : 16;
}

// The level the brightest tenth of each tile reaches, from every second row and column.
std::vector<float> whiteLevels(const unsigned char* pixels, int width, int height, int tile, int columns, int rows) {
  std::vector<float> grid(static_cast<std::size_t>(columns) * rows, 1.0f);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::array<int, 64> histogram{};
      int samples = 0;
      for (int y = row * tile; y < std::min((row + 1) * tile, height); y += 2) {
        for (int x = column * tile; x < std::min((column + 1) * tile, width); x += 2) {
          const float level = luminance(pixels + (static_cast<std::size_t>(y) * width + x) * 4);
          ++histogram[static_cast<std::size_t>(std::min(static_cast<int>(level / 255.0f * 63.0f), 63))];
          ++samples;
        }
      }
      if (samples == 0) continue;
      int brighter = 0;
      for (int bin = 63; bin >= 0; --bin) {
        brighter += histogram[static_cast<std::size_t>(bin)];
        if (brighter * 10 >= samples) {
          grid[static_cast<std::size_t>(row) * columns + column] = static_cast<float>(bin) / 63.0f;
          break;
        }
      }
    }
  }
  return grid;
}

template <class Combine>
std::vector<float> filterGrid(const std::vector<float>& grid, int columns, int rows, int radius, Combine combine) {
  std::vector<float> result(grid.size());
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::vector<float> window;
      for (int i = std::max(row - radius, 0); i <= std::min(row + radius, rows - 1); ++i)
        for (int j = std::max(column - radius, 0); j <= std::min(column + radius, columns - 1); ++j)
          window.push_back(grid[static_cast<std::size_t>(i) * columns + j]);
      result[static_cast<std::size_t>(row) * columns + column] = combine(window);
    }
  }
  return result;
}

// Raises each pixel towards the target white of the card, by at most a quarter.
void flatten(unsigned char* pixels, int width, int height, int tile, int columns, int rows,
             const std::vector<float>& grid, float target) {
  const auto cell = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * columns + j]; };
  for (int y = 0; y < height; ++y) {
    const float gy = std::clamp((static_cast<float>(y) + 0.5f) / static_cast<float>(tile) - 0.5f, 0.0f,
                                static_cast<float>(rows - 1));
    const int i0 = static_cast<int>(gy), i1 = std::min(i0 + 1, rows - 1);
    const float fy = gy - static_cast<float>(i0);
    for (int x = 0; x < width; ++x) {
      const float gx = std::clamp((static_cast<float>(x) + 0.5f) / static_cast<float>(tile) - 0.5f, 0.0f,
                                  static_cast<float>(columns - 1));
      const int j0 = static_cast<int>(gx), j1 = std::min(j0 + 1, columns - 1);
      const float fx = gx - static_cast<float>(j0);
      const float white =
          (1 - fy) * ((1 - fx) * cell(i0, j0) + fx * cell(i0, j1)) + fy * ((1 - fx) * cell(i1, j0) + fx * cell(i1, j1));
      const float ratio = target / std::max(white, 0.05f);
      const float gain = ratio < 1 ? 1.0f : std::min(ratio, 1.25f);
      unsigned char* pixel = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
      for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = static_cast<unsigned char>(std::min(gain * static_cast<float>(pixel[channel]), 255.0f));
    }
  }
}

// A straight stretch between the contrast levels blended with a smooth S-curve.
void stretchContrast(unsigned char* pixels, int width, int height) {
  std::array<int, 256> histogram{};
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (std::size_t index = 0; index < count; ++index)
    ++histogram[static_cast<std::size_t>(static_cast<int>(luminance(pixels + index * 4) / 255.0f * 255.0f))];
  const float lo = histogramLevel(0.01, width, height, histogram);
  const float hi = histogramLevel(0.96, width, height, histogram);
  const float top = std::max(hi, lo + 0.2f);
  std::array<unsigned char, 256> curve{};
  for (int value = 0; value < 256; ++value) {
    const float t = std::clamp((static_cast<float>(value) / 255.0f - lo) / (top - lo), 0.0f, 1.0f);
    curve[static_cast<std::size_t>(value)] =
        static_cast<unsigned char>((0.65f * t + 0.35f * t * t * (3 - 2 * t)) * 255.0f);
  }
  for (std::size_t index = 0; index < count; ++index)
    for (int channel = 0; channel < 3; ++channel) pixels[index * 4 + channel] = curve[pixels[index * 4 + channel]];
}

}  // namespace

std::vector<float> dilateGrid(const std::vector<float>& grid, int columns, int rows, int radius) {
  return filterGrid(grid, columns, rows, radius, [](const std::vector<float>& window) {
    float maximum = 0;
    for (const float value : window) maximum = std::max(maximum, value);
    return maximum;
  });
}

std::vector<float> blurGrid(const std::vector<float>& grid, int columns, int rows, int radius) {
  return filterGrid(grid, columns, rows, radius, [](const std::vector<float>& window) {
    float sum = 0;
    for (const float value : window) sum += value;
    return sum / static_cast<float>(window.size());
  });
}

float histogramLevel(double fraction, int width, int height, const std::array<int, 256>& histogram) {
  const double wanted = std::trunc(fraction * width * height);
  double total = 0;
  for (int bin = 0; bin < 256; ++bin) {
    total += histogram[static_cast<std::size_t>(bin)];
    if (total >= wanted) return static_cast<float>(bin) / 255.0f;
  }
  return 1.0f;
}

ImageRef enhance(const Image& bitmap) {
  const int width = bitmap.width(), height = bitmap.height();
  if (width < 9 || height < 9) return nullptr;
  std::string buffer = bitmap.rgbaPixels();
  auto* pixels = reinterpret_cast<unsigned char*>(buffer.data());

  const int tile = tileSize(width, height);
  const int columns = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
  const std::vector<float> grid =
      blurGrid(dilateGrid(whiteLevels(pixels, width, height, tile, columns, rows), columns, rows, 1), columns, rows, 2);
  std::vector<float> sorted = grid;
  std::sort(sorted.begin(), sorted.end());
  const float target = std::max(sorted[static_cast<std::size_t>(static_cast<double>(columns * rows - 1) * 0.9)], 0.35f);
  flatten(pixels, width, height, tile, columns, rows, grid, target);
  stretchContrast(pixels, width, height);

  const ImageRef flattened = Image::fromRgbaPixels(width, height, buffer);
  if (!flattened) return nullptr;
  const ImageRef sharpened = flattened->unsharpMasked(2.0, 0.7);
  return sharpened ? sharpened : flattened;
}

}  // namespace quorvel::CardScanner
