#pragma once
// The student's default reminder leads per kind of item, used wherever an item carries
// no leads of its own. It travels inside the profile (locally and in the backend row),
// so its JSON form is fixed: {"classes":[10],"events":[10],"exams":[1440,60],"meetups":[10]}.
// Reading cleans each list with `normalizedLeads`; writing keeps the lists as they are.

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct ReminderDefaults {
  std::vector<std::int64_t> classes = {10};
  std::vector<std::int64_t> events = {10};
  std::vector<std::int64_t> exams = {1440, 60};
  std::vector<std::int64_t> meetups = {10};

  friend bool operator==(const ReminderDefaults&, const ReminderDefaults&) = default;
};

void to_json(nlohmann::ordered_json& value, const ReminderDefaults& defaults);
// A missing or null key takes that kind's default; a value that is not a list of whole numbers fails.
void from_json(const nlohmann::ordered_json& value, ReminderDefaults& defaults);

}  // namespace quorvel
