#pragma once
// A meetup as the widgets decode it from "quorvel.meetups.v1" (the app's meetup records;
// other keys are ignored), with the rules every widget applies to it: whether it takes
// place for the student, when it ends, who answered.
//
//   if (meetup.takesPlaceForUser() && meetup.end() > entry.date) ...

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"

namespace quorvel {

struct WMeetup {
  struct Invitee {
    std::string userID;
    std::string name;
    // "pending", "accepted" or "declined".
    std::string status;
    friend bool operator==(const Invitee&, const Invitee&) = default;
  };

  std::string id;
  std::optional<std::string> organizerID;
  std::string organizerName;
  std::string place;
  Date startsAt;
  std::optional<Date> endsAt;
  std::optional<std::string> note;
  bool isMine = false;
  std::optional<std::string> myStatus;
  std::optional<std::vector<Invitee>> invitees;

  // `endsAt`, or one hour after the start.
  Date end() const;
  // The student's own meetup with no invitees or one who has not declined, or someone
  // else's that the student accepted.
  bool takesPlaceForUser() const;
  // Invitees who have not answered.
  int pendingCount() const;
  // The first word of the organiser's name; the whole name when it has none.
  std::string organizerFirstName() const;
  // The invitees who accepted, in stored order; someone else's meetup lists its organiser first.
  std::vector<Invitee> goingPeople() const;

  friend bool operator==(const WMeetup&, const WMeetup&) = default;
};

void from_json(const nlohmann::ordered_json& value, WMeetup::Invitee& invitee);
void from_json(const nlohmann::ordered_json& value, WMeetup& meetup);

}  // namespace quorvel
