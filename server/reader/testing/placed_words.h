#pragma once
// Words placed by hand for the layout readers' tests, as the text recognizer would
// give them, without any recognition.

#include "server/reader/page_text.h"

#include <sstream>
#include <string>
#include <vector>

namespace quorvel::server::reader::testing {

// The words of `text` on one line starting at (x, y), each 12 px per letter wide.
inline std::vector<Word> wordsAt(const std::string& text, int x, int y, int height = 20, float confidence = 95) {
  std::vector<Word> words;
  std::istringstream stream(text);
  std::string word;
  while (stream >> word) {
    int width = int(word.size()) * height * 6 / 10;
    words.push_back({word, {x, y, width, height}, confidence});
    x += width + height / 2;
  }
  return words;
}

inline void append(std::vector<Word>& into, std::vector<Word> more) {
  into.insert(into.end(), more.begin(), more.end());
}

}  // namespace quorvel::server::reader::testing
