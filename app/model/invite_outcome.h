#pragma once
// What an e-mail invitation came to, for the invite sheet to show: a request to
// someone with an account (their first name), an invitation waiting for someone
// without one (and whether the e-mail reached them), or the message to show instead.
//
//   if (const auto* waiting = std::get_if<InviteOutcome::NoAccount>(&outcome.value)) show(waiting->contacted);

#include <string>
#include <variant>

namespace quorvel {

struct InviteOutcome {
  struct Sent {
    std::string name;
    friend bool operator==(const Sent&, const Sent&) = default;
  };
  struct NoAccount {
    bool contacted = false;
    friend bool operator==(const NoAccount&, const NoAccount&) = default;
  };
  struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
  };

  std::variant<Sent, NoAccount, Failed> value;

  friend bool operator==(const InviteOutcome&, const InviteOutcome&) = default;
};

}  // namespace quorvel
