/*
 * Runs picture reading, decoding and encoding as closures on the shared worker pool and gives each
 * result to the awaiting task. Input is moved into the closure, so a worker doesn't depend on the
 * caller's variables. Failure travels as a null picture or an empty optional.
 */
#include "platform/image/picture_work.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include "platform/runtime/blocking_call.h"
#include "platform/runtime/worker_pool.h"

namespace quorvel {

namespace {

std::optional<std::string> pictureFileBytes(const std::filesystem::path& file) {
  const ScopedBlockingCall blocking("reading a picture file");
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(file, failure);
  // The size is checked before the file is opened, so an oversized one is never loaded. A missing
  // file sets `failure` and ends here as well.
  if (failure || size > maximumPictureFileBytes) return std::nullopt;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

Awaitable<ImageRef> decodedPicture(std::string bytes) {
  std::function<ImageRef()> decoding = [bytes = std::move(bytes)] { return Image::decode(bytes); };
  co_return co_await WorkerPool::shared().run(std::move(decoding));
}

Awaitable<ImageRef> pictureFromFile(std::filesystem::path file, std::optional<int> longestSide) {
  std::function<ImageRef()> reading = [file = std::move(file), longestSide]() -> ImageRef {
    const std::optional<std::string> bytes = pictureFileBytes(file);
    ImageRef picture = bytes ? Image::decode(*bytes) : nullptr;
    // A requested side of zero or less is raised to one pixel.
    if (picture && longestSide) picture = picture->scaledToEdge(std::max(1, *longestSide));
    return picture;
  };
  co_return co_await WorkerPool::shared().run(std::move(reading));
}

Awaitable<std::optional<std::string>> jpegOf(ImageRef picture, double quality, std::optional<int> maximumWidth) {
  // Answered without a trip to the pool, which also lets the closure use `picture` unchecked.
  if (!picture) co_return std::nullopt;
  std::function<std::optional<std::string>()> encoding = [picture = std::move(picture), quality,
                                                          maximumWidth]() -> std::optional<std::string> {
    const ImageRef drawn = maximumWidth ? picture->downscaledToWidth(*maximumWidth) : picture;
    if (!drawn) return std::nullopt;
    return drawn->jpegData(quality);
  };
  co_return co_await WorkerPool::shared().run(std::move(encoding));
}

}  // namespace quorvel
