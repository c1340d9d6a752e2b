#pragma once
// What signing in on this device came to: the account's data is on the device and the
// app is open (`restored`), or the account has not finished onboarding and the flow goes
// on with its own steps (`incomplete`, with the school of its profile, when it has one).

#include <optional>
#include <string>

namespace quorvel {

struct AccountRestore {
  enum class Outcome { restored, incomplete };

  Outcome outcome = Outcome::restored;
  std::optional<std::string> schoolSlug;  // only for `incomplete`

  static AccountRestore restored() { return {}; }
  static AccountRestore incomplete(std::optional<std::string> slug) { return {Outcome::incomplete, std::move(slug)}; }

  friend bool operator==(const AccountRestore&, const AccountRestore&) = default;
};

}  // namespace quorvel
