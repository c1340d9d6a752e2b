#pragma once
// A change of one class on one day: attended although optional ("attending"), not
// attended ("skipped"), not taking place ("cancelled"), or held with its own times or
// room ("modified"; any other kind is treated the same way). Stored as a list under
// "quorvel.overrides.v1"; the overrides store keeps at most one per class and day.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct ClassOverride {
  std::string id;
  std::string classID;  // the class's id; compared without regard to case
  std::string date;     // day key
  std::string kind = "skipped";
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::optional<std::string> room;

  friend bool operator==(const ClassOverride&, const ClassOverride&) = default;
};

void to_json(nlohmann::ordered_json& value, const ClassOverride& change);
void from_json(const nlohmann::ordered_json& value, ClassOverride& change);

}  // namespace quorvel
