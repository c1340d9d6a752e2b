#pragma once
// What proposing a meetup came to, for the meetup invitation sheet, which words the
// refusals itself: stored (with the new meetup's lower-case id), refused for the
// wording of the place or the note, or failed for any other reason.

#include <string>
#include <variant>

namespace quorvel {

struct MeetupSendOutcome {
  struct Sent {
    std::string meetupID;
    friend bool operator==(const Sent&, const Sent&) = default;
  };
  struct Filtered {
    friend bool operator==(const Filtered&, const Filtered&) = default;
  };
  struct Failed {
    friend bool operator==(const Failed&, const Failed&) = default;
  };

  std::variant<Sent, Filtered, Failed> value;

  friend bool operator==(const MeetupSendOutcome&, const MeetupSendOutcome&) = default;
};

}  // namespace quorvel
