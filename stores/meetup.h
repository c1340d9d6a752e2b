#pragma once
// A meetup: a plan to meet friends at a place and a time, organised by the user or by
// someone who invited the user, with the invitees' answers. Stored as a JSON array
// under "quorvel.meetups.v1", which the widgets decode and the widget actions patch
// ("myStatus"), so its keys are a contract.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/date.h"

namespace quorvel {

enum class MeetStatus { pending, accepted, declined };

std::string_view rawValue(MeetStatus status);
// The case of a text value, or none for any other text.
std::optional<MeetStatus> meetStatus(std::string_view text);
void to_json(nlohmann::ordered_json& value, MeetStatus status);

struct MeetInvitee {
  std::string userID;
  std::string name;
  MeetStatus status = MeetStatus::pending;
  bool blocked = false;  // the user has blocked this person

  friend bool operator==(const MeetInvitee&, const MeetInvitee&) = default;
};

struct Meetup {
  std::string id;
  std::string organizerID;
  std::string organizerName;
  std::string place;
  Date startsAt;
  std::optional<Date> endsAt;
  std::string note;
  Date createdAt;
  bool isMine = false;
  std::optional<MeetStatus> myStatus;  // none: the user has not answered
  std::vector<MeetInvitee> invitees;
  bool organizerBlocked = false;

  // The first space-separated word of `organizerName`, or the whole name when it has none.
  std::string organizerFirstName() const;
  int acceptedCount() const { return countOf(MeetStatus::accepted); }
  int declinedCount() const { return countOf(MeetStatus::declined); }
  int pendingCount() const { return countOf(MeetStatus::pending); }
  // "2 accepted · 1 no reply yet"; empty without invitees.
  std::string answerSummary() const;
  // "1 blocked contact is going", "2 blocked contacts are invited"; none once started.
  // The meetup screens call them `blockedNotices`.
  std::vector<std::string> blockedNotes() const;

  friend bool operator==(const Meetup&, const Meetup&) = default;

private:
  int countOf(MeetStatus status) const;
};

void to_json(nlohmann::ordered_json& value, const MeetInvitee& invitee);
void from_json(const nlohmann::ordered_json& value, MeetInvitee& invitee);
void to_json(nlohmann::ordered_json& value, const Meetup& meetup);
void from_json(const nlohmann::ordered_json& value, Meetup& meetup);

}  // namespace quorvel
