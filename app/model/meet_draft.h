#pragma once
// The prefill of the meet sheet, from the friends screens and the propose link.

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// Friend ids keep their order: the same ids in another
// order are another draft.
struct MeetDraft {
  std::vector<std::string> friendIDs{};
  std::optional<std::string> day{};   // as given, e.g. "Monday" from the propose link
  std::optional<std::string> time{};  // "HH:mm"

  friend bool operator==(const MeetDraft&, const MeetDraft&) = default;
};

}  // namespace quorvel
