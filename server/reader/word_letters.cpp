#include "server/reader/word_letters.h"

#include <algorithm>
#include <string_view>

namespace quorvel::server::reader {
namespace {

// A letter a 1's upright stroke reads as.
bool isStrokeLetter(std::string_view text) { return text == "l" || text == "I" || text == "|"; }

// Far narrower than tall: the engine gives a box as wide as its whole word now and then.
bool isThin(const Box& box) { return box.width * 3 < box.height * 2; }

bool oneStrokeReadTwice(const Word& first, const Word& second) {
  bool pair = (first.text == "1" && isStrokeLetter(second.text)) || (isStrokeLetter(first.text) && second.text == "1");
  if (!pair || !isThin(first.box) || !isThin(second.box)) return false;
  int overlap = std::min(first.box.right(), second.box.right()) - std::max(first.box.x, second.box.x);
  return overlap * 4 > std::min(first.box.width, second.box.width);
}

}  // namespace

std::vector<Word> withoutStrokesReadTwice(std::vector<Word> letters) {
  for (std::size_t at = 1; at < letters.size(); ++at) {
    if (!oneStrokeReadTwice(letters[at - 1], letters[at])) continue;
    // The 1 stays, with the box of the whole stroke.
    std::size_t letter = letters[at].text == "1" ? at - 1 : at;
    std::size_t digit = letter == at ? at - 1 : at;
    letters[digit].box = letters[digit].box.united(letters[letter].box);
    letters.erase(letters.begin() + std::ptrdiff_t(letter));
    --at;
  }
  return letters;
}

}  // namespace quorvel::server::reader
