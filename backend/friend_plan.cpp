// A friend's plan row as the planner's plan: every element gets a new identifier, class
// ids become lower case, times keep their first five characters (hours and minutes),
// and an event colour outside the palette is slate.
#include "backend/friend_rows.h"
#include "backend/row_fields.h"
#include "model/subject_color.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

namespace {

// A time such as "08:30:00" as "08:30"; shorter texts stay whole.
std::string firstFive(const std::string& text) { return text.substr(0, 5); }

std::optional<std::string> firstFive(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return firstFive(*text);
}

}  // namespace

PlanSnapshot FriendPlanRow::plan() const {
  PlanSnapshot snapshot;
  for (const Override& change : overrides)
    snapshot.overrides.push_back({.id = makeUUID(),
                                  .classID = lowercased(change.classID),
                                  .date = change.date,
                                  .kind = change.kind,
                                  .start = firstFive(change.startTime),
                                  .end = firstFive(change.endTime),
                                  .room = std::nullopt});
  for (const Event& event : events)
    snapshot.events.push_back({.id = makeUUID(),
                               .date = event.date,
                               .title = event.title,
                               .start = firstFive(event.startTime),
                               .end = firstFive(event.endTime),
                               .room = "",
                               .color = subjectColorFromRawValue(event.color).value_or(SubjectColor::slate),
                               .customHex = std::nullopt,
                               .notes = "",
                               .status = "planned",
                               .reminderLeads = std::nullopt,
                               .endDate = std::nullopt});
  for (const Range& range : ranges)
    snapshot.ranges.push_back({.id = makeUUID(), .start = range.startDate, .end = range.endDate, .label = ""});
  snapshot.term = {termStart, termEnd};
  return snapshot;
}

}  // namespace quorvel
