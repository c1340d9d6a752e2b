/*
 * Turns stored JSON into the widgets' profile and card values; a profile replaces unusable fields
 * by defaults, while a card throws when its flag is unusable.
 */
#include "widgets/data/stored_profile.h"

#include "model/json_fields.h"
#include "platform/foundation/json.h"

namespace quorvel {

void from_json(const nlohmann::ordered_json& value, StoredProfile& profile) {
  json::requireObject(value, "a profile");
  // A missing key and a value of another type give the same empty result, so `get` is reached for
  // strings alone and cannot throw a type error.
  const auto textOf = [&](const char* key) -> std::optional<std::string> {
    const auto found = value.find(key);
    if (found == value.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
  };
  const std::optional<std::string> accent = textOf("accent");
  profile = {.accent = accent ? accentID(*accent).value_or(AccentID::coral) : AccentID::coral,
             .customAccent = textOf("customAccent"),
             .name = textOf("name").value_or("")};
}

void from_json(const nlohmann::ordered_json& value, StoredCardFlag& card) {
  json::requireObject(value, "a card");
  card.hasCard = json::requireBoolean(value, "hasCard");
}

}  // namespace quorvel
