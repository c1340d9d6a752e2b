#pragma once
// An inclusive range of days without classes (a holiday), whose label becomes the
// reason of every class skipped in it. Stored as a list under "quorvel.ranges.v1".

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct DayOffRange {
  std::string id;
  std::string start;  // day key, inclusive
  std::string end;    // day key, inclusive
  std::string label;

  friend bool operator==(const DayOffRange&, const DayOffRange&) = default;
};

void to_json(nlohmann::ordered_json& value, const DayOffRange& range);
void from_json(const nlohmann::ordered_json& value, DayOffRange& range);

}  // namespace quorvel
