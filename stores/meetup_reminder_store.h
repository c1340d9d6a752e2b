#pragma once
// The user's own reminder leads per meetup (minutes before the start), keyed by the
// lower-case meetup id; a meetup without an entry gets the planner's defaults, an empty
// list means no reminder. Saved under "quorvel.meetupreminders.v1" on every change; the
// app model mirrors single edits to the backend through `onChange`. Main queue only.
//
//   reminders.setLeadsForMeetup(std::vector<std::int64_t>{60, 10}, meetup.id);
//   reminders.setLeadsForMeetup(std::nullopt, meetup.id);   // back to the defaults

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/observation/observed.h"

namespace quorvel {

class MeetupReminderStore final {
public:
  using Leads = std::map<std::string, std::vector<std::int64_t>>;

  // Loads the stored map (empty when missing or unreadable) and writes it back.
  MeetupReminderStore();
  MeetupReminderStore(const MeetupReminderStore&) = delete;
  MeetupReminderStore& operator=(const MeetupReminderStore&) = delete;

  // Observed reads.
  const Leads& leads() const { return storedLeads.get(); }
  std::optional<std::vector<std::int64_t>> leadsForMeetup(std::string_view meetupID) const;

  // Taken as given: observers are told only of a difference; saved either way.
  void setLeads(Leads leads);
  // Sets (normalised) or removes one entry; saves and reports only a real change.
  void setLeadsForMeetup(const std::optional<std::vector<std::int64_t>>& leads, std::string_view meetupID);
  // The backend's map, with ids lower-cased and lists normalised; saves only a change,
  // reports nothing. Of ids that differ only in case, the one that sorts last wins.
  // The app model calls it `applyServerLeads`.
  void replaceAll(const Leads& leads);

  std::function<void(const std::string& meetupID, const std::optional<std::vector<std::int64_t>>& leads)> onChange;

private:
  void save() const;

  Observed<Leads> storedLeads;
};

}  // namespace quorvel
