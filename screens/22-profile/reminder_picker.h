#pragma once
// How one class, event, exam or meetup chooses its reminders: "Default" (the lead list
// is absent and the profile's defaults for its kind apply), "Custom" (its own leads,
// edited with the lead editor) or "None" (an empty list). For an exam without a start
// time, whose reminders are fixed, a switch that only turns them off. Neither has a
// container of its own: callers place them in a section headed "Reminders".
//
//   ReminderPicker(Binding<std::optional<std::vector<std::int64_t>>>(...), profileDefaults.classes)

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/view/views.h"

namespace quorvel {

using LeadList = std::optional<std::vector<std::int64_t>>;

View ReminderPicker(Binding<LeadList> leads, std::vector<std::int64_t> defaultLeads);
View AutomaticExamReminders(Binding<LeadList> leads);

}  // namespace quorvel
