#pragma once
// Meetups as the backend keeps them: the rows of `list_meetups`, the answer to an
// invitation and the creation of a meetup with `send_meetup`. Texts travel unchanged;
// identifiers decode to upper-case UUID text, whatever case the backend used.

#include <optional>
#include <string>
#include <vector>

#include "model/json_value.h"

namespace quorvel {

struct MeetupRow {
  struct Invitee {
    std::string userID;
    std::string name;
    std::string status;
    std::optional<bool> blocked;

    friend bool operator==(const Invitee&, const Invitee&) = default;
  };

  std::string id;
  std::string organizerID;
  std::string organizerName;
  std::string place;
  std::string startsAt;
  std::optional<std::string> endsAt;
  std::string note;
  std::string createdAt;
  bool isMine = false;
  std::optional<std::string> myStatus;
  std::vector<Invitee> invitees;
  std::optional<bool> organizerBlocked;

  friend bool operator==(const MeetupRow&, const MeetupRow&) = default;
};

MeetupRow decodeMeetupRow(const json::Json& row);

struct MeetupResponseParams {
  std::string pMeetup;
  bool pAccept = false;
};

json::Json encode(const MeetupResponseParams& params);

struct MeetupRespondResult {
  std::string status;
  std::optional<std::string> notificationID;

  friend bool operator==(const MeetupRespondResult&, const MeetupRespondResult&) = default;
};

MeetupRespondResult decodeMeetupRespondResult(const json::Json& reply);

struct MeetupParams {
  std::vector<std::string> pFriendIds;
  std::string pPlace;
  std::string pStartsAt;
  std::string pNote;
  std::optional<std::string> pEndsAt;  // the key is left out when absent
};

json::Json encode(const MeetupParams& params);

struct MeetupSendResult {
  std::string status;
  std::optional<std::string> meetupID;
  std::optional<std::vector<std::string>> notificationIDs;

  friend bool operator==(const MeetupSendResult&, const MeetupSendResult&) = default;
};

MeetupSendResult decodeMeetupSendResult(const json::Json& reply);

}  // namespace quorvel
