/*
 * Converts feed items and their targets to and from JSON. Writing a target visits the variant and
 * wraps the values under the name of its case; reading looks for the single known case name and
 * builds the matching alternative from its values. A bad value is reported by throwing, before
 * anything is assigned to the caller's object.
 */
#include "stores/notif.h"

#include <array>

#include "model/json_fields.h"

namespace quorvel {

namespace {

using Json = nlohmann::ordered_json;

// Both tables are used by position: typeTexts follows the values of NotifType and targetCases the
// order of the variant's alternatives. Reordering one side alone would write items under the wrong
// name.
constexpr std::array<std::string_view, 3> typeTexts = {"free", "friends", "offer"};
constexpr std::array<std::string_view, 5> targetCases = {"today", "friends", "invitation", "calendar", "kit"};

NotifType requireType(const Json& object) {
  const std::string text = json::requireText(object, "type");
  // The position of the match is the enum value: "offer" is found at 2, which is NotifType::offer.
  for (std::size_t index = 0; index < typeTexts.size(); ++index)
    if (typeTexts[index] == text) return static_cast<NotifType>(index);
  throw json::DecodingError("\"type\" is not a feed type");
}

NotifTarget::Friends friendsTarget(const Json& values) {
  NotifTarget::Friends target;
  target.detail = json::optionalText(values, "detail");
  target.free = json::requireBoolean(values, "free");
  // An explicit null counts as an absent day; anything else present must pass requireInteger.
  if (values.contains("day") && !values.at("day").is_null()) target.day = json::requireInteger(values, "day");
  return target;
}

// Expects a name from targetCases, since whatever is not matched above ends as Kit. Kit's values
// must still be an object, but its members are ignored.
NotifTarget targetOfCase(std::string_view name, const Json& values) {
  json::requireObject(values, "a target's values");
  if (name == "today") return {NotifTarget::Today{json::requireBoolean(values, "free")}};
  if (name == "friends") return {friendsTarget(values)};
  if (name == "invitation") return {NotifTarget::Invitation{json::requireText(values, "id")}};
  if (name == "calendar") return {NotifTarget::Calendar{json::requireText(values, "date")}};
  return {NotifTarget::Kit{}};
}

}  // namespace

void to_json(Json& value, NotifType type) { value = typeTexts[static_cast<std::size_t>(type)]; }

void to_json(Json& value, const NotifTarget& target) {
  value = Json::object();
  std::visit(
      [&](const auto& destination) {
        using Case = std::decay_t<decltype(destination)>;
        // Kit has no branch below, so its values stay an empty object: {"kit": {}}.
        Json values = Json::object();
        if constexpr (std::is_same_v<Case, NotifTarget::Today>) {
          values["free"] = destination.free;
        } else if constexpr (std::is_same_v<Case, NotifTarget::Friends>) {
          json::putIfPresent(values, "detail", destination.detail);
          values["free"] = destination.free;
          json::putIfPresent(values, "day", destination.day);
        } else if constexpr (std::is_same_v<Case, NotifTarget::Invitation>) {
          values["id"] = destination.id;
        } else if constexpr (std::is_same_v<Case, NotifTarget::Calendar>) {
          values["date"] = destination.date;
        }
        value[std::string(targetCases[target.destination.index()])] = std::move(values);
      },
      target.destination);
}

void from_json(const Json& value, NotifTarget& target) {
  json::requireObject(value, "a target");
  std::string_view found;
  int count = 0;
  // Counts known names only: an extra member such as "note" beside the case is tolerated, while no
  // case or two cases are refused.
  for (std::string_view name : targetCases)
    if (value.contains(name)) {
      found = name;
      ++count;
    }
  if (count != 1) throw json::DecodingError("Invalid number of keys found, expected one.");
  target = targetOfCase(found, value.at(found));
}

void to_json(Json& value, const Notif& item) {
  value = Json{{"id", item.id},       {"type", item.type}, {"text", item.text},    {"ago", item.ago},
               {"today", item.today}, {"read", item.read}, {"target", item.target}};
  if (item.createdAt) value["createdAt"] = json::dateValue(*item.createdAt);
}

void from_json(const Json& value, Notif& item) {
  json::requireObject(value, "a feed item");
  // Filled separately, so a throw halfway leaves item as it was.
  Notif read;
  read.id = json::requireText(value, "id");
  read.type = requireType(value);
  read.text = json::requireText(value, "text");
  read.ago = json::requireText(value, "ago");
  read.today = json::requireBoolean(value, "today");
  read.read = json::requireBoolean(value, "read");
  read.target = json::requireMember(value, "target").get<NotifTarget>();
  read.createdAt = json::optionalDate(value, "createdAt");
  item = std::move(read);
}

}  // namespace quorvel
