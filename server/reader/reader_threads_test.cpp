// The reader threads run every call of a batch once, beside other batches, and hand
// back the first failure.
#include "server/reader/reader_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorvel::server::reader {
namespace {

TEST(ReaderThreads, EveryIndexRunsOnceWhateverTheCount) {
  for (std::size_t count : {0u, 1u, 3u, 100u, 5000u}) {
    std::vector<std::atomic<int>> runs(count);
    onReaderThreads(count, [&](std::size_t index) { ++runs[index]; });
    for (std::size_t index = 0; index < count; ++index) ASSERT_EQ(runs[index].load(), 1) << index << " of " << count;
  }
}

// Begun heaviest first, the calls are still every index of the weights once, ties and
// all.
TEST(ReaderThreads, EveryIndexOfItsWeightsRunsOnce) {
  std::vector<double> rising(300), falling(300);
  for (std::size_t index = 0; index < rising.size(); ++index) {
    rising[index] = double(index);
    falling[index] = double(rising.size() - index);
  }
  for (const std::vector<double>& weights :
       {std::vector<double>{}, std::vector<double>{2.5}, std::vector<double>{1, 3, 3, 0, 2},
        std::vector<double>(64, 1.0), rising, falling}) {
    std::vector<std::atomic<int>> runs(weights.size());
    onReaderThreads(weights, [&](std::size_t index) { ++runs[index]; });
    for (std::size_t index = 0; index < weights.size(); ++index)
      ASSERT_EQ(runs[index].load(), 1) << index << " of " << weights.size();
  }
}

// The first call waits until another thread has taken a call of the same batch: it
// returns only if the batch is shared.
TEST(ReaderThreads, ABatchIsSharedWithOtherThreads) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: the calling thread reads alone";
  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::thread::id> threads;
  onReaderThreads(64, [&](std::size_t index) {
    std::unique_lock lock(mutex);
    threads.insert(std::this_thread::get_id());
    changed.notify_all();
    if (index == 0) changed.wait(lock, [&] { return threads.size() > 1; });
  });
  EXPECT_GT(threads.size(), 1u);
}

TEST(ReaderThreads, SeveralCallersAtOnceEachGetTheirWholeBatch) {
  constexpr std::size_t callers = 6, count = 400;
  std::vector<std::vector<std::atomic<int>>> runs(callers);
  for (auto& batch : runs) batch = std::vector<std::atomic<int>>(count);
  std::vector<std::thread> threads;
  for (std::size_t caller = 0; caller < callers; ++caller) {
    threads.emplace_back([&, caller] { onReaderThreads(count, [&](std::size_t index) { ++runs[caller][index]; }); });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t caller = 0; caller < callers; ++caller) {
    for (std::size_t index = 0; index < count; ++index)
      ASSERT_EQ(runs[caller][index].load(), 1) << caller << "/" << index;
  }
}

// A failed batch ends with none of its calls still running, and the threads serve the
// next batch whole.
TEST(ReaderThreads, TheFirstFailureIsRethrownOnceEveryStartedCallHasEnded) {
  std::atomic<int> running = 0;
  auto failing = [&](std::size_t index) {
    ++running;
    std::this_thread::yield();
    --running;
    if (index == 7) throw std::runtime_error("phrase 7 failed");
  };
  try {
    onReaderThreads(2000, failing);
    ADD_FAILURE() << "the failure was swallowed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "phrase 7 failed");
  }
  EXPECT_EQ(running.load(), 0);
  std::atomic<std::size_t> ran = 0;
  onReaderThreads(300, [&](std::size_t) { ++ran; });
  EXPECT_EQ(ran.load(), 300u);
}

}  // namespace
}  // namespace quorvel::server::reader
