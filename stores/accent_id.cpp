/*
 * Translates accents to and from their stored texts through one table that serves both directions.
 */
#include "stores/accent_id.h"

#include <array>

#include "platform/foundation/json.h"

namespace quorvel {

namespace {

// Indexed by the enumerator's value, so the order must match AccentID: sage is 2 and yields
// accentTexts[2].
constexpr std::array<std::string_view, 6> accentTexts = {"coral", "sky", "sage", "amber", "rose", "slate"};

}  // namespace

std::string_view rawValue(AccentID accent) { return accentTexts[static_cast<std::size_t>(accent)]; }

std::optional<AccentID> accentID(std::string_view text) {
  for (std::size_t index = 0; index < accentTexts.size(); ++index)
    if (accentTexts[index] == text) return static_cast<AccentID>(index);
  return std::nullopt;
}

void to_json(nlohmann::ordered_json& value, AccentID accent) { value = rawValue(accent); }

}  // namespace quorvel
