#pragma once
// Picture work that a main-queue caller hands to the worker pool: reading a picture file,
// decoding, scaling and encoding hold a 12-megapixel photo's thread for hundreds of
// milliseconds, which the page would wait for on the main queue. The awaiting task
// resumes on the main queue with the result and applies it there. Every picture is
// bounded as `Image::decode` bounds it, and a file before it is read.
//
//   ImageRef photo = co_await pictureFromFile(folder / "profile.jpg");  // null: none, or no picture
//   std::optional<std::string> jpeg = co_await jpegOf(photo, 0.85, 512);

#include <filesystem>
#include <optional>
#include <string>

#include "platform/image/image.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

// The largest picture file read: an uncompressed picture of the decoders' largest size.
// A larger file is no picture this app reads, and is not read into memory to learn so.
inline constexpr std::uintmax_t maximumPictureFileBytes = 160'000'000;

// `Image::decode` on the worker pool.
Awaitable<ImageRef> decodedPicture(std::string bytes);

// The picture a file holds, its longer side at most `longestSide` pixels when one is
// given; null when the file is missing, unreadable, past `maximumPictureFileBytes`, or
// no picture.
Awaitable<ImageRef> pictureFromFile(std::filesystem::path file, std::optional<int> longestSide = std::nullopt);

// The picture as a JPEG, first drawn at most `maximumWidth` pixels wide when one is given;
// none for a null picture and when the encoder gives nothing.
Awaitable<std::optional<std::string>> jpegOf(ImageRef picture, double quality,
                                             std::optional<int> maximumWidth = std::nullopt);

}  // namespace quorvel
