#pragma once
// Text recognition of a prepared page, one engine per thread: the engine is costly
// to start and cannot be shared between threads.

#include "server/reader/page_text.h"

#include <opencv2/core.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace quorvel::server::reader {

enum class PageLayout {
  Blocks,  // columns and paragraphs: posters, lists
  Sparse,  // words scattered over a table
};

// The words of `ink` (8-bit, ink dark on white), in page pixels, read in `languages`
// ("eng", "deu+eng", as `readingLanguages` gives). Throws ReadingTimedOut when the
// engine gives up at `deadline`, as it then keeps none of the words.
std::vector<Word> recognizeWords(const cv::Mat& ink, PageLayout layout, const std::string& languages,
                                 std::chrono::steady_clock::time_point deadline);

// The quarter turn (0, 90, 180 or 270 degrees clockwise) the text of `ink` (8-bit,
// ink dark on white) lies turned by, so that turning it back as far sets it upright,
// from the engine's orientation detection; 0 when it finds too little text to tell.
int uprightTurn(const cv::Mat& ink);

}  // namespace quorvel::server::reader
