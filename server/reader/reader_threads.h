#pragma once
// A few threads that read the phrases of a page side by side. Each keeps the engines
// it started for as long as the program runs: an engine cannot be shared between
// threads and is costly to start, so a thread made for one page would spend more on
// starting its engines than on reading.
//
//   std::vector<std::vector<Word>> read(phrases.size());
//   onReaderThreads(phrases.size(), [&](std::size_t index) { read[index] = readPhrase(index); });
//   onReaderThreads(areas, [&](std::size_t index) { read[index] = readPhrase(index); });

#include <cstddef>
#include <functional>
#include <vector>

namespace quorvel::server::reader {

// Runs `work(index)` for every index below `count`, on the reader threads and the
// calling thread together, and returns once every started call has ended. When a call
// throws, the indices not started yet are skipped and its exception is rethrown here.
void onReaderThreads(std::size_t count, const std::function<void(std::size_t)>& work);

// The same for every index of `weights`, the calls begun heaviest first: a batch ends
// when its last call does, and a heavy one begun last keeps the other threads waiting.
void onReaderThreads(const std::vector<double>& weights, const std::function<void(std::size_t)>& work);

// How many threads read one batch side by side, the calling thread's included.
std::size_t readerCount();

}  // namespace quorvel::server::reader
