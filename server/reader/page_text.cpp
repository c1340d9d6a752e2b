/*
 * Sorts loose words into lines by how far they overlap vertically, then cuts a line into phrases
 * at its wide gaps. Both steps build their results through lineOf, which orders the words by x and
 * recomputes the box. Splitting relies on that order, as it measures each gap from the word
 * before.
 */
#include "server/reader/page_text.h"

#include <algorithm>

namespace quorvel::server::reader {
namespace {

// Zero or negative when the boxes do not overlap.
int verticalOverlap(const Box& a, const Box& b) { return std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y); }

}  // namespace

Box Box::united(const Box& other) const {
  int left = std::min(x, other.x);
  int top = std::min(y, other.y);
  return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

TextLine lineOf(std::vector<Word> words) {
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.box.x < b.box.x; });
  TextLine line{std::move(words), {}};
  // Started from a word, as an empty box at 0,0 would stretch the union to the page's corner.
  line.box = line.words.front().box;
  for (const Word& word : line.words) line.box = line.box.united(word.box);
  return line;
}

std::string TextLine::text() const {
  std::string joined;
  for (const Word& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word.text;
  }
  return joined;
}

float TextLine::confidence() const {
  float lowest = 100;
  for (const Word& word : words) lowest = std::min(lowest, word.confidence);
  return lowest;
}

int TextLine::wordHeight() const {
  std::vector<int> heights;
  for (const Word& word : words) heights.push_back(word.box.height);
  if (heights.empty()) return 0;
  // With an even count this takes the upper middle: 10, 12, 20, 30 gives 20.
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  return heights[heights.size() / 2];
}

std::vector<TextLine> groupLines(std::vector<Word> words) {
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.box.centerY() < b.box.centerY(); });
  std::vector<std::vector<Word>> groups;
  // spans[i] is the united box of groups[i], so both must grow together.
  std::vector<Box> spans;
  for (Word& word : words) {
    // The engine gives a band of colour behind a title as a word of spaces; kept, it
    // would join the title's lines into one.
    if (word.text.find_first_not_of(' ') == std::string::npos) continue;
    std::size_t best = groups.size();
    int bestOverlap = 0;
    for (std::size_t index = 0; index < groups.size(); ++index) {
      int overlap = verticalOverlap(spans[index], word.box);
      int smaller = std::min(word.box.height, groups[index].front().box.height);
      // Doubled to avoid rounding a half: with heights 20 and 13, an overlap of 6 fails and 7
      // joins. On equal overlaps the earlier group keeps the word.
      if (overlap * 2 > smaller && overlap > bestOverlap) {
        best = index;
        bestOverlap = overlap;
      }
    }
    if (best == groups.size()) {
      groups.emplace_back();
      spans.push_back(word.box);
    } else {
      spans[best] = spans[best].united(word.box);
    }
    groups[best].push_back(std::move(word));
  }
  std::vector<TextLine> lines;
  for (std::vector<Word>& group : groups) lines.push_back(lineOf(std::move(group)));
  std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) { return a.box.y < b.box.y; });
  return lines;
}

std::vector<TextLine> splitPhrases(const TextLine& line, double gapFactor) {
  std::vector<TextLine> phrases;
  std::vector<Word> current;
  double gap = gapFactor * line.wordHeight();
  for (const Word& word : line.words) {
    // With a word height of 20 and a factor of 1.5, a gap of 31 splits and 30 does not.
    if (!current.empty() && word.box.x - current.back().box.right() > gap) {
      phrases.push_back(lineOf(std::move(current)));
      // A moved-from vector's contents are unspecified, so it is emptied before reuse.
      current.clear();
    }
    current.push_back(word);
  }
  if (!current.empty()) phrases.push_back(lineOf(std::move(current)));
  return phrases;
}

}  // namespace quorvel::server::reader
