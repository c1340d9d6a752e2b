#pragma once
// The first word of a name as the social messages use it: the name split at spaces,
// empty pieces dropped, the first piece; none for an empty name or one of spaces only.
// Each caller chooses what stands in for none ("this person", or the name unchanged).
//
//   "Could not block " + firstWord(name).value_or(name) + ". Try again."

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

std::optional<std::string> firstWord(std::string_view name);

}  // namespace quorvel
