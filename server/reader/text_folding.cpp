#include "server/reader/text_folding.h"

#include "platform/text/folding.h"

#include <cctype>

namespace quorvel::server::reader {

std::string foldForMatching(std::string_view text) {
  std::string folded = text::fold(text, {.caseInsensitive = true, .diacriticInsensitive = true});
  // En dash, em dash, minus sign and the like, as UTF-8.
  static constexpr std::string_view dashes[] = {"\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\u2015", "\u2212"};
  for (std::string_view dash : dashes) {
    for (std::size_t at = folded.find(dash); at != std::string::npos; at = folded.find(dash, at + 1)) {
      folded.replace(at, dash.size(), "-");
    }
  }
  return folded;
}

std::string foldWord(std::string_view word) {
  std::string folded = foldForMatching(word);
  auto isEdgePunctuation = [](unsigned char c) { return c < 0x80 && !std::isalnum(c); };
  std::size_t first = 0;
  while (first < folded.size() && isEdgePunctuation(folded[first])) ++first;
  std::size_t last = folded.size();
  while (last > first && isEdgePunctuation(folded[last - 1])) --last;
  return folded.substr(first, last - first);
}

}  // namespace quorvel::server::reader
