/*
 * Holds the meetups in one observed list and answers the screens' questions from it. Changes go
 * through `setItems` or `editItem`, and both save the whole list afterwards. The queries filter a
 * copy and sort it, so the backend's order in the stored list is never disturbed. Past and
 * upcoming are split by the start time against the shared clock.
 */
#include "stores/meetup_store.h"

#include <algorithm>

#include "model/shared_storage.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

constexpr std::string_view meetupsKey = "quorvel.meetups.v1";

// An own meetup takes place unless every invitee declined; an invitation once accepted.
bool takesPlace(const Meetup& meetup) {
  // A missing answer is not equal to `accepted`, so an unanswered invitation does not take place.
  if (!meetup.isMine) return meetup.myStatus == MeetStatus::accepted;
  // The empty list needs its own test, since `any_of` returns false for it and a meetup without
  // invitees would vanish from its day.
  return meetup.invitees.empty() ||
         std::any_of(meetup.invitees.begin(), meetup.invitees.end(),
                     [](const MeetInvitee& invitee) { return invitee.status != MeetStatus::declined; });
}

bool isPending(const Meetup& meetup) { return meetup.myStatus == MeetStatus::pending; }

// The sort is stable, so meetups that compare as equal keep the backend's order. `comesBefore`
// must be a strict ordering, false for equal items.
template <class Predicate, class Order>
std::vector<Meetup> sortedSelection(const std::vector<Meetup>& items, Predicate include, Order comesBefore) {
  std::vector<Meetup> selection;
  std::copy_if(items.begin(), items.end(), std::back_inserter(selection), include);
  std::stable_sort(selection.begin(), selection.end(), comesBefore);
  return selection;
}

bool startsEarlier(const Meetup& first, const Meetup& second) { return first.startsAt < second.startsAt; }

}  // namespace

void MeetupStore::load() {
  if (std::optional<std::vector<Meetup>> stored = loadStoredArray<Meetup>(meetupsKey)) setItems(std::move(*stored));
}

void MeetupStore::setItems(std::vector<Meetup> items) {
  assertOnMainQueue();
  storedItems.set(std::move(items));
  save();
}

void MeetupStore::editItem(std::string_view id, const std::function<void(Meetup&)>& edit) {
  assertOnMainQueue();
  const std::vector<Meetup>& current = storedItems.get();
  const auto found =
      std::find_if(current.begin(), current.end(), [&](const Meetup& meetup) { return meetup.id == id; });
  if (found == current.end()) return;
  // `found` points into the read-only view, so its position is carried over to the writable list
  // that `mutate` hands out.
  const auto index = static_cast<std::size_t>(found - current.begin());
  storedItems.mutate([&](std::vector<Meetup>& list) { edit(list[index]); });
  save();
}

std::optional<Meetup> MeetupStore::meetup(std::string_view id) const {
  const std::vector<Meetup>& list = items();
  const auto found = std::find_if(list.begin(), list.end(), [&](const Meetup& meetup) { return meetup.id == id; });
  if (found == list.end()) return std::nullopt;
  return *found;
}

std::vector<Meetup> MeetupStore::meetupsOnDay(Date date) const {
  // Taken once, so the whole selection is judged by the same calendar.
  const Calendar calendar = Calendar::current();
  return sortedSelection(
      items(), [&](const Meetup& meetup) { return calendar.isSameDay(meetup.startsAt, date) && takesPlace(meetup); },
      startsEarlier);
}

std::vector<Meetup> MeetupStore::upcomingInvitations() const {
  return sortedSelection(
      items(),
      [now = Clock::shared().now()](const Meetup& meetup) { return !meetup.isMine && !(meetup.startsAt < now); },
      [](const Meetup& first, const Meetup& second) {
        // A pending invitation for next week therefore comes before an accepted one for tomorrow;
        // the start decides only within the same group.
        if (isPending(first) != isPending(second)) return isPending(first);
        return startsEarlier(first, second);
      });
}

std::vector<Meetup> MeetupStore::upcomingSent() const {
  return sortedSelection(
      items(),
      [now = Clock::shared().now()](const Meetup& meetup) { return meetup.isMine && !(meetup.startsAt < now); },
      startsEarlier);
}

std::vector<Meetup> MeetupStore::past() const {
  return sortedSelection(
      items(), [now = Clock::shared().now()](const Meetup& meetup) { return meetup.startsAt < now; },
      [](const Meetup& first, const Meetup& second) { return startsEarlier(second, first); });
}

int MeetupStore::pendingInvitations() const {
  // Counting from this selection leaves out pending invitations whose start has passed.
  const std::vector<Meetup> invitations = upcomingInvitations();
  return static_cast<int>(std::count_if(invitations.begin(), invitations.end(), isPending));
}

void MeetupStore::save() const { saveStoredArray(storedItems.get(), meetupsKey); }

}  // namespace quorvel
