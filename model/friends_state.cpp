/*
 * Turns the friends state and its share mode into JSON and back for storage. Writing puts the keys
 * in a fixed order; reading demands all of them with the right types and reports a bad value by
 * throwing.
 */
#include "model/friends_state.h"

#include "model/json_fields.h"

namespace quorvel {

std::string_view rawValue(FriendsState::ShareMode mode) {
  return mode == FriendsState::ShareMode::full ? "full" : "free";
}

std::optional<FriendsState::ShareMode> shareModeFromRawValue(std::string_view text) {
  if (text == "free") return FriendsState::ShareMode::free;
  if (text == "full") return FriendsState::ShareMode::full;
  return std::nullopt;
}

void to_json(nlohmann::ordered_json& value, FriendsState::ShareMode mode) { value = rawValue(mode); }

void from_json(const nlohmann::ordered_json& value, FriendsState::ShareMode& mode) {
  // A value that is not text takes the same path as an unknown word, so both end in the error
  // below. The comparison is exact: "Full" is refused.
  const std::optional<FriendsState::ShareMode> read =
      value.is_string() ? shareModeFromRawValue(value.get<std::string>()) : std::nullopt;
  if (!read) throw json::DecodingError("\"shareMode\" is neither \"free\" nor \"full\"");
  mode = *read;
}

void to_json(nlohmann::ordered_json& value, const FriendsState& state) {
  value = nlohmann::ordered_json::object();
  value["friends"] = state.friends;
  value["pending"] = state.pending;
  value["incoming"] = state.incoming;
  value["shareMode"] = state.shareMode;
  value["paused"] = state.paused;
  value["sameClass"] = state.sameClass;
}

void from_json(const nlohmann::ordered_json& value, FriendsState& state) {
  json::requireObject(value, "the friends state");
  // Filled apart from `state`, so a key that fails halfway leaves the caller's value as it was.
  FriendsState read;
  read.friends = json::requireTexts(value, "friends");
  read.pending = json::requireTexts(value, "pending");
  read.incoming = json::requireTexts(value, "incoming");
  read.shareMode = json::requireMember(value, "shareMode").get<FriendsState::ShareMode>();
  read.paused = json::requireBoolean(value, "paused");
  read.sameClass = json::requireBoolean(value, "sameClass");
  state = std::move(read);
}

}  // namespace quorvel
