#pragma once
// The school term: no class occurs before its first or after its last day. Either
// bound may be absent (no limit on that side). Stored under "quorvel.term.v1".

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct Term {
  std::optional<std::string> start;  // day key, inclusive
  std::optional<std::string> end;    // day key, inclusive

  friend bool operator==(const Term&, const Term&) = default;
};

void to_json(nlohmann::ordered_json& value, const Term& term);
void from_json(const nlohmann::ordered_json& value, Term& term);

}  // namespace quorvel
