/*
 * Words the age of a feed entry and converts entries to and from JSON, with one table giving the
 * kind texts for both directions.
 */
#include "widgets/data/w_notif.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/json_fields.h"
#include "platform/foundation/json.h"

namespace quorvel {

namespace {

// A new kind needs a row here: writing looks up its text and reading accepts no other.
constexpr std::array<std::pair<WNotif::Kind, std::string_view>, 3> kindTexts{{
    {WNotif::Kind::free, "free"},
    {WNotif::Kind::friends, "friends"},
    {WNotif::Kind::offer, "offer"},
}};

}  // namespace

// Counts elapsed time, not calendar days: "Yesterday" means 24 to 48 hours ago. Division rounds
// down, so 7199 seconds give "1h ago", and the day count starts at 2. A creation time after
// `reference` gives a negative number and reads "Just now".
std::string WNotif::agoText(Date reference) const {
  if (!createdAt) return ago;
  const auto seconds = static_cast<std::int64_t>(std::trunc(reference - *createdAt));
  if (seconds < 60) return "Just now";
  if (seconds < 3600) return std::to_string(seconds / 60) + " min ago";
  if (seconds < 86400) return std::to_string(seconds / 3600) + "h ago";
  if (seconds < 172800) return "Yesterday";
  return std::to_string(seconds / 86400) + " days ago";
}

// `createdAt` is written only when set, matching its optional reading below.
void to_json(nlohmann::ordered_json& value, const WNotif& notif) {
  std::string_view kind;
  for (const auto& [each, text] : kindTexts)
    if (each == notif.type) kind = text;
  value = nlohmann::ordered_json{
      {"id", notif.id}, {"type", kind}, {"text", notif.text}, {"ago", notif.ago}, {"read", notif.read}};
  if (notif.createdAt) value["createdAt"] = json::dateValue(*notif.createdAt);
}

// The kind is checked before `notif` is assigned, so an unknown one throws and leaves it
// unchanged.
void from_json(const nlohmann::ordered_json& value, WNotif& notif) {
  json::requireObject(value, "a feed entry");
  const std::string type = json::requireText(value, "type");
  const auto kind =
      std::find_if(kindTexts.begin(), kindTexts.end(), [&](const auto& entry) { return entry.second == type; });
  if (kind == kindTexts.end()) throw json::DecodingError("\"" + type + "\" is no kind of feed entry");
  notif = WNotif{.id = json::requireText(value, "id"),
                 .type = kind->first,
                 .text = json::requireText(value, "text"),
                 .ago = json::requireText(value, "ago"),
                 .read = json::requireBoolean(value, "read"),
                 .createdAt = json::optionalDate(value, "createdAt")};
}

}  // namespace quorvel
