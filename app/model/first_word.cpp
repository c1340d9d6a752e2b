/*
 * Spaces alone separate words: "  Ana Silva" starts at 2 and, cut at 5, gives "Ana".
 */
#include "app/model/first_word.h"

namespace quorvel {

std::optional<std::string> firstWord(std::string_view name) {
  const std::size_t start = name.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  return std::string(name.substr(start, name.find(' ', start) - start));
}

}  // namespace quorvel
