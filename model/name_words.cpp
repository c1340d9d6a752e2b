/*
 * Splits a name at spaces; the words are views into the caller's text, while firstWord returns its
 * own copy.
 */
#include "model/name_words.h"

namespace quorvel {

std::vector<std::string_view> nameWords(std::string_view name) {
  std::vector<std::string_view> words;
  while (!name.empty()) {
    const std::size_t space = name.find(' ');
    // Neighbouring spaces produce empty pieces, dropped here; without a further space, substr
    // takes the rest.
    if (std::string_view word = name.substr(0, space); !word.empty()) words.push_back(word);
    if (space == std::string_view::npos) break;
    name.remove_prefix(space + 1);
  }
  return words;
}

std::optional<std::string> firstWord(std::string_view name) {
  const std::vector<std::string_view> words = nameWords(name);
  if (words.empty()) return std::nullopt;
  return std::string(words.front());
}

}  // namespace quorvel
