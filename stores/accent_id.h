#pragma once
// The six accent choices of the app, stored in the profile by their text values. The
// theme that draws them lives in the UI layer; the value lives here because the stored
// profile, which the widgets read too, holds it.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

enum class AccentID { coral, sky, sage, amber, rose, slate };

std::string_view rawValue(AccentID accent);
// Exact match of a text value; none for any other text.
std::optional<AccentID> accentID(std::string_view text);

void to_json(nlohmann::ordered_json& value, AccentID accent);

}  // namespace quorvel
