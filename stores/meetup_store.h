#pragma once
// The signed-in user's meetups, organised or invited to, in the order the backend
// listed them. Every assignment and every in-place edit saves the whole list under
// "quorvel.meetups.v1" for the widgets. The queries read the list as an observer and
// sort a copy; a meetup counts as past once its start lies before now. Main queue only.
//
//   meetups.setItems(fromBackend);
//   meetups.editItem(id, [](Meetup& meetup) { meetup.myStatus = MeetStatus::accepted; });

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/observation/observed.h"
#include "stores/meetup.h"

namespace quorvel {

class MeetupStore final {
public:
  // Empty; nothing is written until `load` or an assignment.
  MeetupStore() = default;
  MeetupStore(const MeetupStore&) = delete;
  MeetupStore& operator=(const MeetupStore&) = delete;

  // Assigns the stored list when it decodes (so it is written back once); a missing or
  // unreadable list leaves the store empty and writes nothing.
  void load();

  // Observed read.
  const std::vector<Meetup>& items() const { return storedItems.get(); }
  // Observers are told only of a difference; the list is saved either way.
  void setItems(std::vector<Meetup> items);
  // In-place edit of the first meetup with that id: always notifies and saves.
  // Nothing happens for an unknown id.
  void editItem(std::string_view id, const std::function<void(Meetup&)>& edit);

  std::optional<Meetup> meetup(std::string_view id) const;
  // The meetups that take place on the calendar day of `date`, by start.
  std::vector<Meetup> meetupsOnDay(Date date) const;
  // Invitations not yet started: pending answers first, then by start.
  std::vector<Meetup> upcomingInvitations() const;
  // The user's own meetups not yet started, by start (`sentInvitations` on the meetup screens).
  std::vector<Meetup> upcomingSent() const;
  // Every meetup that has started, latest first (`pastMeetups` on the meetup screens).
  std::vector<Meetup> past() const;
  // `pendingInvitationCount` on the meetup screens.
  int pendingInvitations() const;

private:
  void save() const;

  Observed<std::vector<Meetup>> storedItems;
};

}  // namespace quorvel
