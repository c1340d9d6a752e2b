#pragma once
// One entry of the blocked list: a blocked account (its lower-case id) or a blocked
// e-mail address (id "email:" + the address). Unblocking picks the account or the
// e-mail procedure by `isAccount`.

#include <optional>
#include <string>

namespace quorvel {

struct BlockedUser {
  std::string id{};
  std::string name{};  // empty for an e-mail block
  std::optional<std::string> email{};
  bool isAccount = false;

  // The e-mail address when set, else the first word of the name, else the whole name.
  std::string label() const;

  friend bool operator==(const BlockedUser&, const BlockedUser&) = default;
};

}  // namespace quorvel
