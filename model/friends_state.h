#pragma once
// The student's side of the friendship graph as the device knows it: accepted friends,
// requests waiting in either direction, and the student's own sharing settings. Stored
// under "quorvel.friends.v1", which the widget extension reads and the widget bridge
// edits in place, so its JSON keys are a contract; every key is required.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct FriendsState {
  // What friends see of the student: only when they are free, or the whole schedule.
  enum class ShareMode { free, full };

  std::vector<std::string> friends;   // account ids of accepted friends
  std::vector<std::string> pending;   // requests the student sent
  std::vector<std::string> incoming;  // requests the student has not answered
  ShareMode shareMode = ShareMode::free;
  bool paused = false;
  bool sameClass = false;

  friend bool operator==(const FriendsState&, const FriendsState&) = default;
};

// "free" or "full".
std::string_view rawValue(FriendsState::ShareMode mode);
std::optional<FriendsState::ShareMode> shareModeFromRawValue(std::string_view text);

void to_json(nlohmann::ordered_json& value, FriendsState::ShareMode mode);
void from_json(const nlohmann::ordered_json& value, FriendsState::ShareMode& mode);
void to_json(nlohmann::ordered_json& value, const FriendsState& state);
void from_json(const nlohmann::ordered_json& value, FriendsState& state);

}  // namespace quorvel
