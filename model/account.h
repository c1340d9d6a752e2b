#pragma once
// A friend as the app sees them: their shared profile, weekly schedule and, when they
// share it, their plan (overrides, events, day-off ranges, term). Held by the friend
// directory and stored there as a JSON list under "quorvel.frienddir.v1", which the
// widget extension reads with this same record.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/plan_snapshot.h"
#include "model/slot.h"
#include "model/subject_color.h"

namespace quorvel {

struct Account {
  std::string id;
  std::string name;
  std::string email;
  SubjectColor color = SubjectColor::slate;
  bool fullSchedule = false;  // the friend shares the whole schedule
  bool sameClassAlert = false;
  std::vector<Slot> schedule;
  bool paused = false;               // the friend has paused sharing
  std::optional<std::string> refID;  // the friendship record on the backend
  std::optional<std::string> avatarRev;
  std::optional<PlanSnapshot> plan;

  // The first word of the name (split at spaces); the whole name when it has none.
  std::string firstName() const;
  // The first characters of the first two words, as written: "Ana Maria Silva" -> "AM".
  std::string initials() const;

  friend bool operator==(const Account&, const Account&) = default;
};

void to_json(nlohmann::ordered_json& value, const Account& account);
void from_json(const nlohmann::ordered_json& value, Account& account);

}  // namespace quorvel
