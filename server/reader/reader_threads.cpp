#include "server/reader/reader_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace quorvel::server::reader {
namespace {

// Four readers in all with the calling thread: each phrase is short work, and the
// gateway reads several pictures at once on its own workers, which share these.
constexpr unsigned mostReaders = 4;

// The calls of one `onReaderThreads`, taken by index by whichever thread is free.
struct Batch {
  Batch(const std::function<void(std::size_t)>& work, std::size_t count) : work(work), count(count) {}
  const std::function<void(std::size_t)>& work;
  std::size_t count;
  std::atomic<std::size_t> next = 0;
  std::size_t ended = 0;  // under the pool's lock
  std::exception_ptr failure;
  std::condition_variable allEnded;

  // Takes the next index; none when all are taken or one call failed.
  std::optional<std::size_t> take() {
    std::size_t index = next.fetch_add(1);
    if (index >= count) return std::nullopt;
    return index;
  }
};

class ReaderThreads {
public:
  ReaderThreads() {
    for (std::size_t at = 1; at < readerCount(); ++at) threads.emplace_back([this] { serve(); });
  }

  ~ReaderThreads() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
  }

  void run(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (count == 0) return;
    auto batch = std::make_shared<Batch>(work, count);
    {
      std::lock_guard lock(mutex);
      batches.push_back(batch);
    }
    wake.notify_all();
    while (std::optional<std::size_t> index = batch->take()) runOne(*batch, *index);
    std::unique_lock lock(mutex);
    std::erase(batches, batch);
    batch->allEnded.wait(lock, [&] { return batch->ended == batch->count; });
    if (batch->failure) std::rethrow_exception(batch->failure);
  }

private:
  void runOne(Batch& batch, std::size_t index) {
    std::exception_ptr failure;
    try {
      batch.work(index);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex);
    std::size_t ended = 1;
    if (failure) {
      if (!batch.failure) batch.failure = failure;
      // The calls not taken yet are skipped: counted as ended without running.
      std::size_t untaken = batch.next.exchange(batch.count);
      if (untaken < batch.count) ended += batch.count - untaken;
    }
    batch.ended += ended;
    if (batch.ended == batch.count) batch.allEnded.notify_all();
  }

  void serve() {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [&] { return stopping || !batches.empty(); });
      if (stopping) return;
      std::shared_ptr<Batch> batch = batches.front();
      std::optional<std::size_t> index = batch->take();
      if (!index) {
        std::erase(batches, batch);
        continue;
      }
      lock.unlock();
      do runOne(*batch, *index);
      while ((index = batch->take()));
      lock.lock();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Batch>> batches;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace

std::size_t readerCount() { return std::min(mostReaders, std::max(1u, std::thread::hardware_concurrency())); }

void onReaderThreads(std::size_t count, const std::function<void(std::size_t)>& work) {
  static ReaderThreads threads;
  threads.run(count, work);
}

void onReaderThreads(const std::vector<double>& weights, const std::function<void(std::size_t)>& work) {
  std::vector<std::size_t> order(weights.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
  onReaderThreads(order.size(), [&](std::size_t at) { work(order[at]); });
}

}  // namespace quorvel::server::reader
