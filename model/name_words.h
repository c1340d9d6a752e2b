#pragma once
// A person's name as the app names them briefly: the name split at the space character
// only, empty pieces dropped. The first word has none for an empty name or one of spaces
// only, and each caller chooses what stands in for it ("this person", or the name unchanged).
//
//   "Could not block " + firstWord(name).value_or(name) + ". Try again."
//   nameWords("  Ana  Sousa ")   -> {"Ana", "Sousa"}

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

std::vector<std::string_view> nameWords(std::string_view name);

std::optional<std::string> firstWord(std::string_view name);

}  // namespace quorvel
