#pragma once
// What adding a friend by their code came to, for the friend-code sheets to show: a
// request sent, an instant friendship (they had invited the user already), or the
// message to show instead. The names are the first names the backend gave.
//
//   if (const auto* sent = std::get_if<FriendCodeOutcome::Sent>(&outcome.value)) show(sent->name);

#include <string>
#include <variant>

namespace quorvel {

struct FriendCodeOutcome {
  struct Sent {
    std::string name;
    friend bool operator==(const Sent&, const Sent&) = default;
  };
  struct Accepted {
    std::string name;
    friend bool operator==(const Accepted&, const Accepted&) = default;
  };
  struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
  };

  std::variant<Sent, Accepted, Failed> value;

  friend bool operator==(const FriendCodeOutcome&, const FriendCodeOutcome&) = default;
};

}  // namespace quorvel
