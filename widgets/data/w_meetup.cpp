/*
 * Holds the rules for a meetup's end, whether it takes place and who is going, and decodes it from
 * JSON. The rules turn on `isMine`: the student's own meetup is judged by its invitees' answers,
 * someone else's by `myStatus`.
 */
#include "widgets/data/w_meetup.h"

#include <algorithm>

#include "model/json_fields.h"
#include "model/name_words.h"
#include "platform/foundation/json.h"

namespace quorvel {

// Dates add in seconds, so 3600 is the default hour.
Date WMeetup::end() const { return endsAt.value_or(startsAt + 3600); }

// An empty list has to be handled before `any_of`, which returns false for it and would hide a
// meetup nobody was invited to.
bool WMeetup::takesPlaceForUser() const {
  if (!isMine) return myStatus == "accepted";
  if (!invitees || invitees->empty()) return true;
  return std::any_of(invitees->begin(), invitees->end(),
                     [](const Invitee& invitee) { return invitee.status != "declined"; });
}

// The organiser is not looked up among the invitees but added as accepted, and only when an
// organiser id is stored.
std::vector<WMeetup::Invitee> WMeetup::goingPeople() const {
  std::vector<Invitee> going;
  if (!isMine && organizerID) going.push_back({.userID = *organizerID, .name = organizerName, .status = "accepted"});
  if (invitees)
    for (const Invitee& invitee : *invitees)
      if (invitee.status == "accepted") going.push_back(invitee);
  return going;
}

int WMeetup::pendingCount() const {
  if (!invitees) return 0;
  return static_cast<int>(std::count_if(invitees->begin(), invitees->end(),
                                        [](const Invitee& invitee) { return invitee.status == "pending"; }));
}

std::string WMeetup::organizerFirstName() const { return firstWord(organizerName).value_or(organizerName); }

void from_json(const nlohmann::ordered_json& value, WMeetup::Invitee& invitee) {
  json::requireObject(value, "an invitee");
  invitee = {.userID = json::requireText(value, "userID"),
             .name = json::requireText(value, "name"),
             .status = json::requireText(value, "status")};
}

// Replaces the whole meetup, so no earlier value survives.
void from_json(const nlohmann::ordered_json& value, WMeetup& meetup) {
  json::requireObject(value, "a meetup");
  meetup = WMeetup{.id = json::requireText(value, "id"),
                   .organizerID = json::optionalText(value, "organizerID"),
                   .organizerName = json::requireText(value, "organizerName"),
                   .place = json::requireText(value, "place"),
                   .startsAt = json::requireDate(value, "startsAt"),
                   .endsAt = json::optionalDate(value, "endsAt"),
                   .note = json::optionalText(value, "note"),
                   .isMine = json::requireBoolean(value, "isMine"),
                   .myStatus = json::optionalText(value, "myStatus")};
  // A missing or null list leaves `invitees` unset.
  if (const auto invitees = value.find("invitees"); invitees != value.end() && !invitees->is_null())
    meetup.invitees = invitees->get<std::vector<WMeetup::Invitee>>();
}

}  // namespace quorvel
