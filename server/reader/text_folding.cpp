/*
 * Folds text into keys and counts how far two strings differ. foldWord trims only after
 * foldForMatching, so a long dash at a word's edge is "-" by then and goes too. lettersApart folds
 * nothing itself: case and accents count unless both sides come folded.
 */
#include "server/reader/text_folding.h"

#include "platform/text/folding.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quorvel::server::reader {

std::string foldForMatching(std::string_view text) {
  std::string folded = text::fold(text, {.caseInsensitive = true, .diacriticInsensitive = true});
  // En dash, em dash, minus sign and the like, as UTF-8.
  static constexpr std::string_view dashes[] = {"\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\u2015", "\u2212"};
  std::string result;
  std::string_view rest = folded;
  while (!rest.empty()) {
    auto dash =
        std::find_if(std::begin(dashes), std::end(dashes), [&](std::string_view d) { return rest.starts_with(d); });
    if (dash != std::end(dashes)) {
      result += '-';
      rest.remove_prefix(dash->size());
    } else {
      // Stepping bytewise is enough: each listed dash begins with the UTF-8 lead byte E2, so none
      // matches inside another character.
      result += rest.front();
      rest.remove_prefix(1);
    }
  }
  return result;
}

std::string foldWord(std::string_view word) {
  std::string folded = foldForMatching(word);
  // Bytes from 0x80 up belong to letters beyond ASCII and stay; a word of ASCII punctuation alone
  // ends empty.
  auto isEdgePunctuation = [](unsigned char c) { return c < 0x80 && !std::isalnum(c); };
  std::size_t first = 0;
  while (first < folded.size() && isEdgePunctuation(folded[first])) ++first;
  std::size_t last = folded.size();
  while (last > first && isEdgePunctuation(folded[last - 1])) --last;
  return folded.substr(first, last - first);
}

// Compares bytes, keeping two rows of the edit-distance table: "mon" and "man" are 1 apart, "ñ"
// and "n" 2.
std::size_t lettersApart(std::string_view a, std::string_view b) {
  std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j)
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1])});
    std::swap(previous, current);
  }
  // The last swap left the finished row here; with `a` empty it is still the first row, giving
  // b.size().
  return previous[b.size()];
}

}  // namespace quorvel::server::reader
