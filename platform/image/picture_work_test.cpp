/*
 * Checks that picture work stays off the main queue and that bad files give null. The first test
 * compares a counter of blocking calls before and after each piece of work. The second sends a
 * table of bad files through the file route and, where they are small enough, through the
 * in-memory route too.
 */
#include "platform/image/picture_work.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/image/test_bitmap.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/testing/run_task.h"

namespace quorvel {
namespace {

std::filesystem::path written(const std::string& name, const std::string& bytes) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / name;
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before its path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

// The picture work is the worker pool's: the main queue's own work makes no blocking call
// for it, as it did when it decoded itself.
TEST(PictureWorkTest, PicturesAreReadDecodedAndEncodedOffTheMainQueue) {
  const std::string bytes = testing::patternBitmap(400, 300);
  std::size_t before = blockingCallsInMainQueueWork();
  // Decoding directly on the main queue first shows that the counter does move; without that, the
  // unchanged count further down would prove nothing.
  runTask([bytes]() -> Awaitable<void> {
    // Allowed, so a debug build counts the call instead of ending the program at it.
    const ScopedAllowBlocking allowed;
    (void)Image::decode(bytes);
    co_return;
  }());
  EXPECT_EQ(blockingCallsInMainQueueWork() - before, 1u) << "decoding in a task of the main queue is counted";

  // Taken afresh, because the direct decoding above has raised the counter by one.
  before = blockingCallsInMainQueueWork();
  const ImageRef decoded = runTask(decodedPicture(bytes));
  const ImageRef read = runTask(pictureFromFile(written("work.bmp", bytes), 100));
  const std::optional<std::string> jpeg = runTask(jpegOf(decoded, 0.8, 200));
  EXPECT_EQ(blockingCallsInMainQueueWork(), before);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 400);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->width(), 100) << "its longer side brought to 100";
  EXPECT_EQ(read->height(), 75);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(Image::decode(*jpeg)->width(), 200);
  EXPECT_FALSE(runTask(jpegOf(nullptr, 0.8))) << "no picture, no JPEG";
}

TEST(PictureWorkTest, HostileFilesGiveNoPictureAndNoLargeBuffer) {
  const std::string whole = testing::patternBitmap(64, 48);
  const std::filesystem::path huge = written("huge.bmp", testing::forgedBitmap(64, 48));
  // One byte past the limit. The header claims a modest 64 × 48 and the added zeros more than
  // cover its pixels, so the length is what sets this file apart.
  std::filesystem::resize_file(huge, maximumPictureFileBytes + 1);  // sparse: nothing is written
  const struct {
    const char* what;
    std::filesystem::path file;
  } cases[] = {
      {"a strip of 1 x 4000", written("strip.bmp", testing::patternBitmap(1, 4000))},
      {"a strip of 4000 x 1", written("wide.bmp", testing::patternBitmap(4000, 1))},
      {"a header claiming 32768 x 32768", written("forged.bmp", testing::forgedBitmap(32768, 32768))},
      {"a header claiming 8000 x 8000", written("eight.bmp", testing::forgedBitmap(8000, 8000))},
      {"a truncated file", written("truncated.bmp", whole.substr(0, whole.size() / 2))},
      {"an empty file", written("empty.bmp", "")},
      {"a file past the largest picture file", huge},
      {"no file", std::filesystem::path(::testing::TempDir()) / "missing.bmp"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(runTask(pictureFromFile(each.file)), nullptr) << each.what;
    // The same bytes handed over in memory, as a download hands them.
    std::error_code missing;
    // For a missing file `file_size` returns the largest possible value and sets `missing`, so the
    // block is skipped. The limit also keeps the huge file from being read into memory here.
    if (std::filesystem::file_size(each.file, missing) < 1'000'000 && !missing) {
      std::ifstream stream(each.file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
      EXPECT_EQ(runTask(decodedPicture(bytes)), nullptr) << each.what;
    }
  }
  // The counterpart to the truncated file: the same bytes uncut do decode, so the cut is what made
  // the difference.
  EXPECT_NE(runTask(pictureFromFile(written("whole.bmp", whole))), nullptr) << "the whole file is a picture";
}

}  // namespace
}  // namespace quorvel
