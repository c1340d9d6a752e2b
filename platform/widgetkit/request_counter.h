#pragma once
// A counter file in the container that any process bumps to ask the widget program for
// something (a reload of the timelines, of the controls), and that the widget program
// watches. The count only ever grows, so a watcher that sees another value acts once.
//
//   bumpRequestCounter(WidgetCenter::shared().reloadRequestFile());

#include <cstdint>
#include <filesystem>

namespace quorvel {

// Adds one under a lock, so concurrent requests from several processes all count; asked in
// the main queue's work, on the worker pool.
void bumpRequestCounter(const std::filesystem::path& file);
// The count; 0 while there is no file or it holds no number.
std::uint64_t requestCount(const std::filesystem::path& file);

}  // namespace quorvel
